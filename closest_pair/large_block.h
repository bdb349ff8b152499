// Storage for the grid solver's large arrays: blocks of 8 MiB or more in whole huge pages
// (common/huge_pages.h), smaller ones from malloc; nothing zeroed. Measured by the
// closest-pair benchmark (bench/closest_pair_bench.py).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

#include "huge_pages.h"

struct FreeBlock {
    void operator()(void* block) const { std::free(block); }
};
using Block = std::unique_ptr<void, FreeBlock>;

inline constexpr size_t large_block = 4 * huge_page;

inline Block allocate(size_t bytes) {
    void* block = allocate_in_huge_pages(bytes, large_block);
    if (block == nullptr) throw std::bad_alloc();
    return Block(block);
}

// Gives the whole huge pages among the first `bytes` of a large block back to the system;
// their contents are gone.
inline void release(void* block, size_t bytes) { release_huge_pages(block, bytes); }
