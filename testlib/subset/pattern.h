// testlib's token and line patterns ("[a-z]{1,10}", "k=([ab]|c{2})"): alternatives of
// atoms, each atom a byte set taken greedily, without backtracking, as testlib 0.9.41
// matches them. Parsing is O(pattern length); matching O(atoms + text length) per
// alternative.
#ifndef TESTLIB_SUBSET_PATTERN_H
#define TESTLIB_SUBSET_PATTERN_H

#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "failure.h"

namespace testlib_subset {

// One pattern atom: a set of bytes and how often it may repeat.
struct PatternAtom {
    std::vector<bool> bytes = std::vector<bool>(256, false);
    int least = 1, most = 1;
};

// testlib's token and line patterns: alternatives of atoms, each atom greedy, no backtracking.
class Pattern {
public:
    explicit Pattern(const std::string& text) : text_(text) {
        std::string s;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\\' && i + 1 < text.size()) {
                s += text.substr(i, 2);
                ++i;
            } else if (text[i] != ' ') {
                s += text[i];
            }
        }
        alternatives_ = parse(s);
    }

    bool matches(const std::string& s) const {
        for (const std::vector<PatternAtom>& atoms : alternatives_) {
            if (match_atoms(atoms, s)) return true;
        }
        return false;
    }

    const std::string& src() const { return text_; }

private:
    [[noreturn]] static void illegal(const std::string& part) {
        fail("pattern: Illegal pattern (or part) \"" + part + "\"");
    }

    // Splits at top-level '|'; a trailing group "(...)" holds alternatives that each
    // continue the prefix before it.
    static std::vector<std::vector<PatternAtom>> parse(const std::string& s) {
        std::vector<std::vector<PatternAtom>> result;
        for (const std::string& branch : split_top(s)) {
            const size_t open = find_paren(branch, 0, '(');
            if (open == std::string::npos) {
                result.push_back(atoms_of(branch, branch));
                continue;
            }
            if (find_paren(branch, open, ')') != branch.size() - 1) illegal(branch);
            const std::vector<PatternAtom> prefix = atoms_of(branch.substr(0, open), branch);
            for (std::vector<PatternAtom> tail : parse(branch.substr(open + 1, branch.size() - open - 2))) {
                tail.insert(tail.begin(), prefix.begin(), prefix.end());
                result.push_back(std::move(tail));
            }
        }
        return result;
    }

    static std::vector<std::string> split_top(const std::string& s) {
        std::vector<std::string> parts(1);
        int depth = 0;
        bool in_set = false;
        for (size_t i = 0; i < s.size(); ++i) {
            const char c = s[i];
            if (c == '\\' && i + 1 < s.size()) {
                parts.back() += s.substr(i++, 2);
                continue;
            }
            if (in_set) {
                in_set = c != ']';
            } else if (c == '[') {
                in_set = true;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (--depth < 0) illegal(s);
            } else if (c == '|' && depth == 0) {
                parts.emplace_back();
                continue;
            }
            parts.back() += c;
        }
        if (depth != 0 || in_set) illegal(s);
        return parts;
    }

    // The first unescaped '(' outside a set from `from` on (target '('), or the ')' that
    // closes the '(' at `from` (target ')'); npos when there is none.
    static size_t find_paren(const std::string& s, size_t from, char target) {
        int depth = 0;
        bool in_set = false;
        for (size_t i = from; i < s.size(); ++i) {
            if (s[i] == '\\') {
                ++i;
            } else if (in_set) {
                in_set = s[i] != ']';
            } else if (s[i] == '[') {
                in_set = true;
            } else if (s[i] == '(') {
                if (target == '(') return i;
                ++depth;
            } else if (s[i] == ')' && --depth == 0) {
                return i;
            }
        }
        return std::string::npos;
    }

    static int number(const std::string& s, size_t& i, const std::string& whole) {
        if (i >= s.size() || s[i] < '0' || s[i] > '9') illegal(whole);
        long long value = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            value = value * 10 + (s[i++] - '0');
            if (value > 1000000000) illegal(whole);
        }
        return static_cast<int>(value);
    }

    static std::vector<PatternAtom> atoms_of(const std::string& s, const std::string& whole) {
        std::vector<PatternAtom> atoms;
        size_t i = 0;
        while (i < s.size()) {
            PatternAtom atom;
            if (s[i] == '[') {
                ++i;
                bool complement = i < s.size() && s[i] == '^';
                if (complement) ++i;
                std::vector<std::pair<unsigned char, bool>> chars;  // a byte, and whether it was escaped
                while (i < s.size() && s[i] != ']') {
                    const bool escaped = s[i] == '\\' && i + 1 < s.size();
                    if (escaped) ++i;
                    chars.emplace_back(static_cast<unsigned char>(s[i++]), escaped);
                }
                if (i == s.size()) illegal(whole);
                ++i;
                for (size_t k = 0; k < chars.size(); ++k) {
                    if (k + 2 < chars.size() && chars[k + 1] == std::pair<unsigned char, bool>('-', false)) {
                        if (chars[k].first > chars[k + 2].first) illegal(whole);
                        for (int c = chars[k].first; c <= chars[k + 2].first; ++c) atom.bytes[static_cast<size_t>(c)] = true;
                        k += 2;
                    } else {
                        atom.bytes[chars[k].first] = true;
                    }
                }
                if (complement) atom.bytes.flip();
            } else {
                if (std::strchr("]{}?*+)|", s[i]) != nullptr) illegal(whole);
                if (s[i] == '\\' && i + 1 < s.size()) ++i;
                atom.bytes[static_cast<unsigned char>(s[i++])] = true;
            }
            if (i < s.size()) {
                if (s[i] == '?') {
                    atom.least = 0, ++i;
                } else if (s[i] == '*') {
                    atom.least = 0, atom.most = INT_MAX, ++i;
                } else if (s[i] == '+') {
                    atom.most = INT_MAX, ++i;
                } else if (s[i] == '{') {
                    ++i;
                    atom.least = atom.most = number(s, i, whole);
                    if (i < s.size() && s[i] == ',') {
                        ++i;
                        atom.most = number(s, i, whole);
                    }
                    if (i >= s.size() || s[i] != '}' || atom.least > atom.most) illegal(whole);
                    ++i;
                }
            }
            atoms.push_back(std::move(atom));
        }
        return atoms;
    }

    static bool match_atoms(const std::vector<PatternAtom>& atoms, const std::string& s) {
        size_t at = 0;
        for (const PatternAtom& atom : atoms) {
            int taken = 0;
            while (taken < atom.most && at < s.size() && atom.bytes[static_cast<unsigned char>(s[at])]) {
                ++taken;
                ++at;
            }
            if (taken < atom.least) return false;
        }
        return at == s.size();
    }

    std::string text_;
    std::vector<std::vector<PatternAtom>> alternatives_;
};

}  // namespace testlib_subset

using pattern = testlib_subset::Pattern;

#endif
