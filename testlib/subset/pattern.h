// testlib 0.9.41's token and line patterns ("[a-z]{1,10}", "k=([ab]|c{2})") as testlib
// parses and matches them: spaces dropped unless escaped; alternatives at the top level; a
// whole pattern in parentheses is a group, any other '(' a literal byte; an atom is a byte
// or a set [...] with ?, *, +, {n} or {n,m} (numbers read by sscanf), taking as many bytes
// as it can, without backtracking. Parsing O(length^2) at worst, matching O(text length)
// per alternative.
#ifndef TESTLIB_SUBSET_PATTERN_H
#define TESTLIB_SUBSET_PATTERN_H

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "failure.h"

namespace testlib_subset {

class Pattern {
public:
    explicit Pattern(const std::string& text) : text_(text) {
        std::string s;
        for (size_t i = 0; i < text.size(); ++i) {
            if (!command(text, i, ' ')) s += text[i];
        }
        parse(s);
    }

    bool matches(const std::string& s) const { return matches(s, 0); }

    const std::string& src() const { return text_; }

private:
    Pattern() = default;

    [[noreturn]] static void illegal(const std::string& part) {
        fail("pattern: Illegal pattern (or part) \"" + part + "\"");
    }

    // Whether s[i] is `c` and not escaped (an even number of backslashes before it).
    static bool command(const std::string& s, size_t i, char c) {
        if (i >= s.size() || s[i] != c) return false;
        size_t slashes = 0;
        while (slashes < i && s[i - 1 - slashes] == '\\') ++slashes;
        return slashes % 2 == 0;
    }

    // The byte at i, or the one after a backslash there; i moves past it. (A backslash at
    // the very end stands for a NUL byte.)
    static char byte_at(const std::string& s, size_t& i) {
        i += s[i] == '\\' ? 2 : 1;
        return i - 1 < s.size() ? s[i - 1] : '\0';
    }

    void parse(const std::string& s) {
        int opened = 0;
        size_t first_close = std::string::npos;
        std::vector<size_t> bars;
        for (size_t i = 0; i < s.size(); ++i) {
            if (command(s, i, '(')) {
                ++opened;
            } else if (command(s, i, ')')) {
                if (--opened == 0 && first_close == std::string::npos) first_close = i;
            } else if (opened < 0) {
                illegal(s);
            } else if (opened == 0 && command(s, i, '|')) {
                bars.push_back(i);
            }
        }
        if (opened != 0) illegal(s);
        if (bars.empty() && first_close + 1 == s.size() && command(s, 0, '(') && command(s, s.size() - 1, ')')) {
            children_.push_back(Pattern::of(s.substr(1, s.size() - 2)));
        } else if (!bars.empty()) {
            bars.push_back(s.size());
            size_t from = 0;
            for (const size_t bar : bars) {
                children_.push_back(Pattern::of(s.substr(from, bar - from)));
                from = bar + 1;
            }
        } else {
            size_t i = 0;
            bytes_ = byte_set(s, i);
            counts(s, i);
            if (i < s.size()) children_.push_back(Pattern::of(s.substr(i)));
        }
    }

    static Pattern of(const std::string& s) {
        Pattern p;
        p.parse(s);
        return p;
    }

    // One byte, or a set [...] with ranges a-z, a leading ^ for the complement (which never
    // holds 0xFF) and '-' literal at either end; sorted as signed chars.
    static std::vector<char> byte_set(const std::string& s, size_t& i) {
        if (i >= s.size()) illegal(s);
        std::vector<char> set;
        if (!command(s, i, '[')) {
            set.push_back(byte_at(s, i));
            return set;
        }
        ++i;
        const bool complement = command(s, i, '^');
        if (complement) ++i;
        char prev = 0;
        while (i < s.size() && !command(s, i, ']')) {
            if (command(s, i, '-') && prev != 0) {
                ++i;
                if (i + 1 == s.size() || command(s, i, ']')) {
                    set.push_back(prev);
                    prev = '-';
                    continue;
                }
                const char next = byte_at(s, i);
                if (prev > next) illegal(s);
                for (char c = prev; c != next; ++c) set.push_back(c);
                set.push_back(next);
                prev = 0;
            } else {
                if (prev != 0) set.push_back(prev);
                prev = byte_at(s, i);
            }
        }
        if (prev != 0) set.push_back(prev);
        if (!command(s, i, ']')) illegal(s);
        ++i;
        std::sort(set.begin(), set.end());
        if (complement) {
            std::vector<char> rest;
            for (int code = 0; code < 255; ++code) {
                if (!std::binary_search(set.begin(), set.end(), static_cast<char>(code))) rest.push_back(static_cast<char>(code));
            }
            std::sort(rest.begin(), rest.end());
            set = rest;
        }
        return set;
    }

    // ?, *, +, {n} or {n,m} after an atom; none: exactly once.
    void counts(const std::string& s, size_t& i) {
        least_ = most_ = 1;
        if (command(s, i, '?')) {
            least_ = 0, ++i;
        } else if (command(s, i, '*')) {
            least_ = 0, most_ = INT_MAX, ++i;
        } else if (command(s, i, '+')) {
            most_ = INT_MAX, ++i;
        } else if (command(s, i, '{')) {
            std::vector<std::string> parts;
            std::string part;
            for (++i; i < s.size() && !command(s, i, '}');) {
                if (command(s, i, ',')) {
                    parts.push_back(part), part.clear(), ++i;
                } else {
                    part += byte_at(s, i);
                }
            }
            if (!part.empty()) parts.push_back(part);
            if (!command(s, i, '}') || parts.empty() || parts.size() > 2) illegal(s);
            ++i;
            std::vector<int> numbers;
            for (const std::string& p : parts) {
                int number = 0;
                if (p.empty() || std::sscanf(p.c_str(), "%d", &number) != 1) illegal(s);
                numbers.push_back(number);
            }
            least_ = numbers.front();
            most_ = numbers.back();
            if (least_ > most_) illegal(s);
        }
    }

    bool matches(const std::string& s, size_t at) const {
        if (most_ > 0) {
            size_t taken = 0;
            while (at + taken < s.size() && std::binary_search(bytes_.begin(), bytes_.end(), s[at + taken])) ++taken;
            if (taken < static_cast<size_t>(std::max(least_, 0))) return false;
            at += std::min(taken, static_cast<size_t>(most_));
        }
        if (children_.empty()) return at == s.size();
        for (const Pattern& child : children_) {
            if (child.matches(s, at)) return true;
        }
        return false;
    }

    std::string text_;
    std::vector<char> bytes_;
    int least_ = 0, most_ = 0;  // most_ 0: no atom here, only children
    std::vector<Pattern> children_;
};

}  // namespace testlib_subset

using pattern = testlib_subset::Pattern;

#endif
