// Seeded bounded draws and shuffles over the Mersenne Twister engines. The exact way
// engine outputs become integers and exchanges is part of the tool's behaviour (equal
// seeds must give equal visiting orders and instances), so neither routine uses the
// standard library's distributions, whose algorithms differ between library versions.
// Verified against golden sequences for MT19937 and MT19937-64.
#pragma once

#include <concepts>
#include <type_traits>
#include <cstdint>
#include <utility>
#include <vector>

// The engine's output range G: its largest output minus its smallest.
template <class Engine>
constexpr uint64_t engine_range() {
    return static_cast<uint64_t>(Engine::max() - Engine::min());
}

// Uniform integer in [lo, hi] (lo <= hi). Takes at least one engine output, also when
// lo == hi. The arithmetic is unsigned, in 64 bits or, where every value fits, in the
// engine's 32 bits (the same numbers, faster divisions).
template <class Engine, std::integral Int>
Int draw(Engine& engine, Int lo, Int hi) {
    constexpr uint64_t g = engine_range<Engine>();
    const uint64_t range = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo);
    uint64_t value = 0;
    if (range < g) {
        using Word = std::conditional_t<(g <= UINT32_MAX), uint32_t, uint64_t>;
        const Word k = static_cast<Word>(range) + 1;
        const Word scaling = static_cast<Word>(g) / k;
        const Word limit = k * scaling;
        Word w;
        do {
            w = static_cast<Word>(engine() - Engine::min());
        } while (w >= limit);
        value = w / scaling;
    } else if (range == g) {
        value = static_cast<uint64_t>(engine() - Engine::min());
    } else if constexpr (g < UINT64_MAX) {
        // Only with 64-bit bounds over a 32-bit engine: a high part by this same
        // procedure, a low part from one more output; retry on overshoot or wrap.
        constexpr uint64_t step = g + 1;
        while (true) {
            const uint64_t high = draw<Engine, uint64_t>(engine, 0, range / step);
            const uint64_t t = high * step;
            value = t + static_cast<uint64_t>(engine() - Engine::min());
            if (value <= range && value >= t) {
                break;
            }
        }
    }
    return static_cast<Int>(static_cast<uint64_t>(lo) + value);
}

// Reorders a[0 .. n - 1] in place. Where G / n >= n, positions are drawn two at a time
// from one draw; otherwise one position per draw.
template <class Engine, class T>
void shuffle(Engine& engine, T* a, uint64_t n) {
    constexpr uint64_t g = engine_range<Engine>();
    if (n < 2) {
        return;
    }
    if (g / n >= n) {
        uint64_t k = 1;
        if (n % 2 == 0) {
            const uint64_t j = draw<Engine, uint64_t>(engine, 0, 1);
            std::swap(a[1], a[j]);
            k = 2;
        }
        for (; k < n; k += 2) {
            const uint64_t x = draw<Engine, uint64_t>(engine, 0, (k + 1) * (k + 2) - 1);
            std::swap(a[k], a[x / (k + 2)]);
            std::swap(a[k + 1], a[x % (k + 2)]);
        }
    } else {
        for (uint64_t i = 1; i < n; ++i) {
            const uint64_t j = draw<Engine, uint64_t>(engine, 0, i);
            std::swap(a[i], a[j]);
        }
    }
}

template <class Engine, class T>
void shuffle(Engine& engine, std::vector<T>& a) {
    shuffle(engine, a.data(), a.size());
}
