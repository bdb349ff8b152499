// Storage for the grid solver's large arrays. A block of 8 MiB or more comes in whole
// 2 MiB pages, aligned to them and marked for transparent huge pages where the system
// offers them, so that its first touch costs one page fault per 2 MiB instead of one per
// 4 KiB (on a virtual machine a fault costs about 10 µs); smaller blocks come from malloc.
// Nothing is zeroed. Measured by the closest-pair benchmark (bench/closest_pair_bench.py).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

struct FreeBlock {
    void operator()(void* block) const { std::free(block); }
};
using Block = std::unique_ptr<void, FreeBlock>;

inline constexpr size_t huge_page = size_t{1} << 21;
inline constexpr size_t large_block = 4 * huge_page;

inline Block allocate(size_t bytes) {
    void* block = nullptr;
    if (bytes < large_block) {
        block = std::malloc(bytes > 0 ? bytes : 1);
    } else {
        const size_t rounded = (bytes + huge_page - 1) / huge_page * huge_page;
        block = rounded >= bytes ? std::aligned_alloc(huge_page, rounded) : nullptr;
#ifdef MADV_HUGEPAGE
        if (block != nullptr) madvise(block, rounded, MADV_HUGEPAGE);  // a hint: failure changes nothing
#endif
    }
    if (block == nullptr) throw std::bad_alloc();
    return Block(block);
}

// Gives the whole huge pages among the first `bytes` of a large block back to the system;
// their contents are gone.
inline void release(void* block, size_t bytes) {
#ifdef MADV_DONTNEED
    madvise(block, bytes / huge_page * huge_page, MADV_DONTNEED);  // a hint: failure changes nothing
#endif
}
