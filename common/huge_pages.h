// Large blocks in transparent huge pages (2 MiB), so that touching them first costs one
// page fault per 2 MiB instead of one per 4 KiB (on a virtual machine a fault costs about
// 10 µs). Hints only: where the system offers none, or the call fails, nothing changes.
// Measured by the benchmarks of the programs that use them (bench/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

inline constexpr std::size_t huge_page = std::size_t{1} << 21;

// Marks the whole 4 KiB pages of a block for huge pages.
inline void advise_huge_pages([[maybe_unused]] void* data, [[maybe_unused]] std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t page = 4096;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
    if (begin < end) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

// A block of at least `bytes`, to be given back with std::free: from malloc below
// `threshold`, else whole huge pages aligned to them and marked. nullptr when there is
// no room. Nothing is zeroed.
inline void* allocate_in_huge_pages(std::size_t bytes, std::size_t threshold) {
    if (bytes < threshold) return std::malloc(bytes > 0 ? bytes : 1);
    if (bytes > SIZE_MAX - huge_page) return nullptr;
    const std::size_t rounded = (bytes + huge_page - 1) / huge_page * huge_page;
    void* block = std::aligned_alloc(huge_page, rounded);
#ifdef MADV_HUGEPAGE
    if (block != nullptr) madvise(block, rounded, MADV_HUGEPAGE);
#endif
    return block;
}

// Gives the whole huge pages among the first `bytes` of a block in huge pages back to
// the system; their contents are gone.
inline void release_huge_pages([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#ifdef MADV_DONTNEED
    madvise(block, bytes / huge_page * huge_page, MADV_DONTNEED);
#endif
}
