// Storage for the solver's large arrays: blocks of 1 MiB or more in whole huge pages
// (common/huge_pages.h), smaller ones from malloc, and nothing zeroed: a growing array
// leaves its new elements uninitialized, so room that is never written costs no memory.
// A test of 10^7 heroes touches about 160 MB. Measured by the monster-fight benchmark
// (bench/horde_bench.py).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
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

    // Elements that grow the array are default-initialized: left as they are.
    template <typename U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }

    template <typename U>
    bool operator==(const HugePageAllocator<U>&) const noexcept {
        return true;
    }
};

template <typename T>
using LargeArray = std::vector<T, HugePageAllocator<T>>;

// Working room of T, uninitialized, kept from one use to the next: it is taken anew (its
// contents lost) only when more is asked for than it holds.
template <typename T>
class Room {
public:
    T* at_least(size_t n) {
        if (n > capacity_) {
            block_.reset();
            block_.reset(HugePageAllocator<T>().allocate(n));
            capacity_ = n;
        }
        return block_.get();
    }

private:
    struct Free {
        void operator()(T* block) const { std::free(block); }
    };
    std::unique_ptr<T, Free> block_;
    size_t capacity_ = 0;
};
