// Measuring and removing terminal escape sequences (colours, styles, cursor movement).

#include "base/utils/ansi.hpp"

#include <cstddef>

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

// The text without every sequence `length` finds at an escape byte, each
// escape tried from left to right after the last sequence removed. A plain
// byte scan: most texts hold no escape and come back as one copy.
std::string remove_sequences(std::string_view text, std::size_t (*length)(std::string_view, std::size_t)) {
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
        at += sequence;
        kept_from = at;
    }
    out.append(text.substr(kept_from));
    return out;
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

}  // namespace zantibrel
