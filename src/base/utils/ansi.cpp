// Measuring and removing terminal escape sequences (colours, styles, cursor movement).

#include "base/utils/ansi.hpp"

#include <cstddef>
#include <string>

namespace zantibrel {

namespace {

constexpr char kEscape = '\x1B';

bool in_range(char c, char low, char high) { return c >= low && c <= high; }

// The length of the control sequence at `at` (escape, "[", parameter bytes
// "0".."?", intermediate bytes " ".."/", one final byte "@".."~"), or 0 where
// none stands. The three byte ranges do not overlap, so the longest run of
// each is the only reading.
std::size_t control_sequence_length(std::string_view text, std::size_t at) {
    std::size_t end = at + 1;
    if (end >= text.size() || text[end] != '[') return 0;
    ++end;
    while (end < text.size() && in_range(text[end], '0', '?')) ++end;
    while (end < text.size() && in_range(text[end], ' ', '/')) ++end;
    if (end >= text.size() || !in_range(text[end], '@', '~')) return 0;
    return end + 1 - at;
}

// Calls `removed(begin, end)` for every sequence `length` finds at an escape
// byte, each escape tried from left to right after the last sequence found,
// and returns the text without them. A plain byte scan: most texts hold no
// escape and come back as one copy.
template <class Removed>
std::string remove_sequences(std::string_view text, std::size_t (*length)(std::string_view, std::size_t),
                             Removed&& removed) {
    std::string out;
    out.reserve(text.size());
    std::size_t kept_from = 0;
    for (std::size_t at = text.find(kEscape); at != std::string_view::npos; at = text.find(kEscape, at)) {
        const std::size_t sequence = length(text, at);
        if (sequence == 0) {
            ++at;
            continue;
        }
        out.append(text.substr(kept_from, at - kept_from));
        removed(at, at + sequence);
        at += sequence;
        kept_from = at;
    }
    out.append(text.substr(kept_from));
    return out;
}

std::string remove_sequences(std::string_view text, std::size_t (*length)(std::string_view, std::size_t)) {
    return remove_sequences(text, length, [](std::size_t, std::size_t) {});
}

// The second bytes of the escapes that open a control string.
bool opens_control_string(char c) { return c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_'; }

// A control string is read one way by every helper: whole up to its end, or,
// where nothing ends it, not at all (its opening escape is then no two-byte
// escape either, so no helper leaves its text standing without it).
std::size_t code_length(std::string_view text, std::size_t at) {
    if (at + 1 < text.size() && opens_control_string(text[at + 1])) return control_string_length(text, at);
    return control_sequence_length(text, at);
}

}  // namespace

std::size_t control_string_length(std::string_view text, std::size_t at) {
    if (at + 1 >= text.size() || !opens_control_string(text[at + 1])) return 0;
    // A control string stands within its line: the lines a helper strips keep their count.
    const std::size_t end = text.find_first_of("\a\x1B\n", at + 2);
    if (end == std::string_view::npos || text[end] == '\n') return 0;
    if (text[end] == '\a') return end + 1 - at;
    return end + 1 < text.size() && text[end + 1] == '\\' ? end + 2 - at : 0;
}

std::size_t escape_sequence_length(std::string_view text, std::size_t at) {
    if (at + 1 < text.size()) {
        const char next = text[at + 1];
        if (!opens_control_string(next) && (in_range(next, '@', 'Z') || next == '-')) return 2;
    }
    return code_length(text, at);
}

std::string strip_ansi_codes(std::string_view text) { return remove_sequences(text, code_length); }

std::string strip_escape_sequences(std::string_view text) { return remove_sequences(text, escape_sequence_length); }

bool has_escape_sequence(std::string_view text) {
    for (std::size_t at = text.find(kEscape); at != std::string_view::npos; at = text.find(kEscape, at + 1)) {
        if (escape_sequence_length(text, at) > 0) return true;
    }
    return false;
}

// No sequence holds an escape byte past its first, except the string
// terminator that ends a control string, and a string cut before its end is
// none: so each one is read alike in the text and in every prefix that holds
// it whole, and a prefix cuts at most one, whose bytes stand as written.
EscapeStrippedPrefixes::EscapeStrippedPrefixes(std::string_view text) : text_(text) {
    stripped_ = remove_sequences(text, escape_sequence_length, [this](std::size_t begin, std::size_t end) {
        removed_.push_back({begin, end});
    });
}

EscapeStrippedPrefixes::Prefix EscapeStrippedPrefixes::prefix(std::size_t end) {
    for (; next_ < removed_.size() && removed_[next_].end <= end; ++next_) {
        removed_bytes_ += removed_[next_].end - removed_[next_].begin;
    }
    if (next_ < removed_.size() && removed_[next_].begin < end) {
        const std::size_t begin = removed_[next_].begin;
        return {std::string_view(stripped_).substr(0, begin - removed_bytes_), text_.substr(begin, end - begin)};
    }
    return {std::string_view(stripped_).substr(0, end - removed_bytes_), {}};
}

}  // namespace zantibrel
