// Letter-pair classifier: which pair of letters, Q and Z or q and z, one word holds.
#pragma once

#include <istream>
#include <string>
#include <string_view>

// The word read: the first whitespace-delimited token of the input, empty when there is none.
extern std::string s;

// True when the byte `c` occurs anywhere in `s` (false for an empty `s`).
bool go(char c);

// Reads the first token of `in` into `s` and classifies it: "QZ" when it holds both
// capitals, else "qz" when it holds both small letters, else ":(". Bytes are compared
// as they are: no case folding, no locale.
std::string_view classify_word(std::istream& in);
