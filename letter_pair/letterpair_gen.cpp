// letterpair_gen: writes one letter-pair test file (the input of letterpair): a word of
// `len` bytes holding `Q`, `Z`, `q` and `z` capital Q's, Z's, small q's and z's among
// filler characters of the alphabet `alpha` (0: letters other than the four; 1: printable
// ASCII other than the four; 2: UTF-8 text, Cyrillic and full-width Latin characters, Ｑ
// and ｚ among them, between ASCII letters). The four letters stand between the filler's
// characters at random places (at=0), at the end (at=1) or at the start (at=2), in random
// order. The file depends on the command line alone. Ordinary testlib generator code.
//   letterpair_gen -len=L -Q=a -Z=b -q=c -z=d -alpha=K -at=P [ANY...]
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "testlib.h"

namespace {

// Appends one UTF-8 character of `code` (below 0x10000).
void put_utf8(std::string& text, int code) {
    if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
    } else {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    }
    text += static_cast<char>(0x80 | (code & 0x3F));
}

// Filler characters of `bytes` bytes in all; `starts` gets where each one begins. No
// white space, none of Q, Z, q, z, no byte 0xFF.
std::string filler(int bytes, int alpha, std::vector<int>& starts) {
    constexpr std::string_view letters = "abcdefghijklmnoprstuvwxyABCDEFGHIJKLMNOPRSTUVWXY";
    constexpr std::string_view four = "QZqz";
    std::string text;
    text.reserve(static_cast<size_t>(bytes));
    while (static_cast<int>(text.size()) < bytes) {
        const int left = bytes - static_cast<int>(text.size());
        starts.push_back(static_cast<int>(text.size()));
        if (alpha == 1) {
            char c;
            do c = static_cast<char>(rnd.next(0x21, 0x7E)); while (four.find(c) != std::string_view::npos);
            text += c;
        } else if (alpha == 2 && left >= 3 && rnd.next(3) == 0) {
            put_utf8(text, rnd.next(0xFF21, 0xFF5A));
        } else if (alpha == 2 && left >= 2 && rnd.next(2) == 0) {
            put_utf8(text, rnd.next(0x400, 0x4FF));
        } else {
            text += letters[static_cast<size_t>(rnd.next(static_cast<int>(letters.size())))];
        }
    }
    return text;
}

}  // namespace

int main(int argc, char* argv[]) {
    registerGen(argc, argv, 1);
    const int length = opt<int>("len");
    const int counts[4] = {opt<int>("Q"), opt<int>("Z"), opt<int>("q"), opt<int>("z")};
    const int alpha = opt<int>("alpha");
    const int at = opt<int>("at");
    long long total = 0;
    for (const int c : counts) {
        ensuref(c >= 0, "the letter counts must not be negative");
        total += c;
    }
    ensuref(length >= 1 && total <= length, "expected 1 <= len and Q + Z + q + z <= len");
    ensuref(alpha >= 0 && alpha <= 2 && at >= 0 && at <= 2, "expected alpha and at in [0, 2]");
    const int letters = static_cast<int>(total);

    std::vector<int> starts;
    const std::string text = filler(length - letters, alpha, starts);
    std::vector<char> four;
    for (int k = 0; k < 4; ++k) four.insert(four.end(), static_cast<size_t>(counts[k]), "QZqz"[k]);
    const std::vector<int> order = rnd.perm(letters, 0);

    // Slots: the filler's characters and the letters, in word order; which hold letters.
    const int slots = static_cast<int>(starts.size()) + letters;
    std::vector<int> letter_slots;
    if (at == 0) {
        letter_slots = rnd.distinct(letters, 0, slots - 1);
        std::sort(letter_slots.begin(), letter_slots.end());
    } else {
        for (int k = 0; k < letters; ++k) letter_slots.push_back(at == 1 ? slots - letters + k : k);
    }
    starts.push_back(static_cast<int>(text.size()));

    std::string word;
    word.reserve(static_cast<size_t>(length) + 1);
    size_t next_letter = 0, next_char = 0;
    for (int slot = 0; slot < slots; ++slot) {
        if (next_letter < letter_slots.size() && letter_slots[next_letter] == slot) {
            word += four[static_cast<size_t>(order[next_letter++])];
        } else {
            word.append(text, static_cast<size_t>(starts[next_char]),
                        static_cast<size_t>(starts[next_char + 1] - starts[next_char]));
            ++next_char;
        }
    }
    word += '\n';
    std::fwrite(word.data(), 1, word.size(), stdout);
    return 0;
}
