// Letter-pair classifier: which pair of letters, Q and Z or q and z, one word holds.
#pragma once

#include <istream>
#include <string_view>

// True when the byte `c` occurs anywhere in the word that classify_word read last (false
// before any word, and after an empty one).
bool go(char c);

// Reads the first token of `in` and classifies it: "QZ" when it holds both capitals, else
// "qz" when it holds both small letters, else ":(". Bytes are compared as they are: no case
// folding, no locale. The word is scanned as its bytes arrive and never stored: only the
// set of bytes it holds is kept, for go().
std::string_view classify_word(std::istream& in);
