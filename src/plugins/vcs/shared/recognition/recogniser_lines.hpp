// How the recognisers walk a text line by line, stopping at the first line that decides.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "base/utils/byte_search.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/utils/utf8.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"

namespace zantibrel {

// How the recognisers read a text line by line, beyond the block tests'
// scans (`any_line` and its kin): a line ends at a line feed, a carriage
// return just before the line feed is not part of it, a final line feed opens
// no empty line. Every walk stops at the first line that decides.

// Whether the text has a non-blank line and every non-blank line, trimmed of
// white space at both ends, passes the test.
template <class Test>
bool every_nonblank_line(std::string_view text, Test&& test) {
    bool seen = false;
    const bool failed = any_line(text, [&](std::string_view line) {
        const std::string_view trimmed = trim_unicode_space(line);
        if (trimmed.empty()) return false;
        seen = true;
        return !test(trimmed);
    });
    return seen && !failed;
}

// Whether the part of the line before `pos` is white space only, that is,
// whether the lead-trimmed line starts at `pos`.
bool only_space_before_on_line(std::string_view text, std::size_t pos);

// Whether some lead-trimmed line begins with `prefix` (not empty, no line
// feed, not starting with white space) and the test passes on that
// lead-trimmed line. The prefix is searched for, so lines without it cost
// nothing. Searching the lowered view with a lower-case prefix answers the
// same question for lines lower-cased first.
template <class Test>
bool any_line_starting_with(std::string_view text, std::string_view prefix, Test&& test) {
    for (std::size_t hit = find_bytes(text, prefix); hit != std::string_view::npos;) {
        // Only one lead-trimmed start per line: a miss moves on to the next line.
        const LineCut rest = *next_line_crlf_or_lf(text, hit);
        if (only_space_before_on_line(text, hit) && test(rest.line)) return true;
        hit = find_bytes(text, prefix, rest.next);
    }
    return false;
}

// Whether some lead-trimmed line begins with one of the prefixes.
bool any_line_starting_with(std::string_view text, std::initializer_list<std::string_view> prefixes);

// Whether some trimmed line (white space gone at both ends) begins with one
// of the prefixes: a prefix ending in a blank needs more text after it.
bool any_trimmed_line_starting_with(std::string_view text, std::initializer_list<std::string_view> prefixes);

// Whether the text holds one of the phrases anywhere.
bool holds_any(std::string_view text, std::initializer_list<std::string_view> phrases);

// The first N words of a line and how many there are (at most N).
template <std::size_t N>
struct LeadingWords {
    std::array<std::string_view, N> words{};
    std::size_t count = 0;
};

// The length of the white-space character at `pos` (0 for none); ASCII,
// by far the most common, is told without decoding.
inline std::size_t space_length_at(std::string_view text, std::size_t pos) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) return byte == ' ' || (byte >= '\t' && byte <= '\r') ? 1 : 0;
    return unicode_space_length(text, pos);
}

template <std::size_t N>
LeadingWords<N> leading_words(std::string_view line) {
    LeadingWords<N> found;
    std::size_t pos = 0;
    while (found.count < N) {
        while (pos < line.size()) {
            const std::size_t space = space_length_at(line, pos);
            if (space == 0) break;
            pos += space;
        }
        if (pos >= line.size()) break;
        const std::size_t begin = pos;
        while (pos < line.size() && space_length_at(line, pos) == 0) {
            pos = static_cast<unsigned char>(line[pos]) < 0x80 ? pos + 1 : next_char_boundary(line, pos);
        }
        found.words[found.count++] = line.substr(begin, pos - begin);
    }
    return found;
}

}  // namespace zantibrel
