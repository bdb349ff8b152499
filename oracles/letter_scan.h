// The letter-pair answer by one scan of the bytes: skip white space, then note which of Q, Z,
// q, z the first word holds. O(length) time, O(1) memory (the word is never stored). Checked
// against letterpair on the unit tests' words and by tools/stress.
#pragma once

#include <streambuf>
#include <string_view>

// The six bytes that end a word (no locale): space, tab, line feed, carriage return,
// vertical tab and form feed.
inline bool is_blank_byte(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// "QZ", "qz" or ":(" for the first word that `in` yields.
inline std::string_view letter_pair_by_scan(std::streambuf& in) {
    using traits = std::streambuf::traits_type;
    int c = in.sbumpc();
    while (c != traits::eof() && is_blank_byte(c)) c = in.sbumpc();
    bool Q = false, Z = false, q = false, z = false;
    for (; c != traits::eof() && !is_blank_byte(c); c = in.sbumpc()) {
        Q = Q || c == 'Q';
        Z = Z || c == 'Z';
        q = q || c == 'q';
        z = z || c == 'z';
    }
    if (Q && Z) return "QZ";
    if (q && z) return "qz";
    return ":(";
}
