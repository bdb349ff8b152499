// Storage for the solver's large arrays. A block of 1 MiB or more is rounded up to whole
// 2 MiB pages, aligned to them and marked for transparent huge pages where the system
// offers them, so that its first touch costs one page fault per 2 MiB instead of one per
// 4 KiB: on a virtual machine a fault costs about 10 µs, and a test of 400,000 heroes
// touches about 10 MB of fresh memory. Smaller blocks come from malloc as usual. Measured
// by the monster-fight benchmark (bench/horde_bench.py).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

template <typename T>
struct HugePageAllocator {
    using value_type = T;
    static constexpr size_t huge_page = size_t{1} << 21;

    HugePageAllocator() = default;
    template <typename U>
    HugePageAllocator(const HugePageAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        if (n > (SIZE_MAX - huge_page) / sizeof(T)) throw std::bad_array_new_length();
        const size_t bytes = n * sizeof(T);
        void* block = nullptr;
        if (bytes < huge_page / 2) {
            block = std::malloc(bytes);
        } else {
            const size_t rounded = (bytes + huge_page - 1) / huge_page * huge_page;
            block = std::aligned_alloc(huge_page, rounded);
#ifdef MADV_HUGEPAGE
            if (block != nullptr) madvise(block, rounded, MADV_HUGEPAGE);  // a hint: failure changes nothing
#endif
        }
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
