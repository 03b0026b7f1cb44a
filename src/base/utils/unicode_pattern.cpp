// Rewriting a pattern's shorthand classes as their Unicode members for RE2.

#include "base/utils/unicode_pattern.hpp"

#include "base/utils/regex.hpp"

namespace zantibrel {

namespace {

// The members of a shorthand class, to stand inside brackets; empty for an
// escape that is not one of them.
std::string_view class_members(char shorthand) {
    switch (shorthand) {
        case 'd':
            return re::kDigit;
        case 's':
            return re::kSpaceChars;
        case 'w':
            return re::kWordChars;
        default:
            return {};
    }
}

// The shorthand as a class of its own, outside brackets; empty for an escape
// that is not one of them.
std::string class_outside_brackets(char shorthand) {
    switch (shorthand) {
        case 'd':
            return std::string(re::kDigit);
        case 's':
            return std::string(re::kSpace);
        case 'w':
            return std::string(re::kWord);
        case 'S':
            return "[^" + std::string(re::kSpaceChars) + "]";
        case 'W':
            return "[^" + std::string(re::kWordChars) + "]";
        default:
            return {};
    }
}

}  // namespace

std::string unicode_pattern(std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size() * 2);
    bool in_brackets = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            const char next = pattern[++i];
            const std::string replacement =
                in_brackets ? std::string(class_members(next)) : class_outside_brackets(next);
            if (replacement.empty()) {
                out.push_back(c);
                out.push_back(next);
            } else {
                out += replacement;
            }
            continue;
        }
        out.push_back(c);
        if (!in_brackets && c == '[') {
            in_brackets = true;
            // A "]" first in the brackets (after an optional "^") is a member.
            if (i + 1 < pattern.size() && pattern[i + 1] == '^') out.push_back(pattern[++i]);
            if (i + 1 < pattern.size() && pattern[i + 1] == ']') out.push_back(pattern[++i]);
        } else if (in_brackets && c == ']') {
            in_brackets = false;
        }
    }
    return out;
}

}  // namespace zantibrel
