// Storage for the solver's large arrays: blocks of 1 MiB or more in whole huge pages
// (common/huge_pages.h), smaller ones from malloc; a test of 400,000 heroes touches about
// 10 MB of fresh memory. Measured by the monster-fight benchmark (bench/horde_bench.py).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "huge_pages.h"

template <typename T>
struct HugePageAllocator {
    using value_type = T;

    HugePageAllocator() = default;
    template <typename U>
    HugePageAllocator(const HugePageAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        if (n > (SIZE_MAX - huge_page) / sizeof(T)) throw std::bad_array_new_length();
        void* block = allocate_in_huge_pages(n * sizeof(T), huge_page / 2);
        if (block == nullptr) throw std::bad_alloc();
        return static_cast<T*>(block);
    }

    void deallocate(T* block, size_t) noexcept { std::free(block); }

    template <typename U>
    bool operator==(const HugePageAllocator<U>&) const noexcept {
        return true;
    }
};

template <typename T>
using LargeArray = std::vector<T, HugePageAllocator<T>>;
