// Reading the escape sequences a terminal consumes (colours, cursor moves, character sets, control strings).

#include "base/utils/ansi.hpp"

#include <algorithm>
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
    std::size_t end = at + 2;
    while (end < text.size() && in_range(text[end], '0', '?')) ++end;
    while (end < text.size() && in_range(text[end], ' ', '/')) ++end;
    if (end >= text.size() || !in_range(text[end], '@', '~')) return 0;
    return end + 1 - at;
}

// The length of the escape sequence at `at` that is neither a control
// sequence nor a control string: intermediate bytes " ".."/" (none, or a
// character set's designation such as "(" or ")"), then one final byte
// "0".."~" ("ESC ( B", "ESC ) 0", "ESC =", "ESC 7", "ESC M").
std::size_t plain_escape_length(std::string_view text, std::size_t at) {
    std::size_t end = at + 1;
    while (end < text.size() && in_range(text[end], ' ', '/')) ++end;
    if (end >= text.size() || !in_range(text[end], '0', '~')) return 0;
    return end + 1 - at;
}

// Calls `removed(begin, end)` for every sequence found at an escape byte,
// each escape tried from left to right after the last sequence found, and
// returns the text without them. A plain byte scan: most texts hold no
// escape and come back as one copy.
template <class Removed>
std::string remove_sequences(std::string_view text, Removed&& removed) {
    std::string out;
    out.reserve(text.size());
    std::size_t kept_from = 0;
    for (std::size_t at = text.find(kEscape); at != std::string_view::npos; at = text.find(kEscape, at)) {
        const std::size_t sequence = escape_sequence_length(text, at);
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

// The second bytes of the escapes that open a control string.
bool opens_control_string(char c) { return c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_'; }

}  // namespace

std::size_t control_string_length(std::string_view text, std::size_t at) {
    if (at + 1 >= text.size() || !opens_control_string(text[at + 1])) return 0;
    // A control string stands within its line: the lines a helper strips keep their count.
    const std::size_t end = text.find_first_of("\a\x1B\n", at + 2);
    if (end == std::string_view::npos || text[end] == '\n') return 0;
    if (text[end] == '\a') return end + 1 - at;
    return end + 1 < text.size() && text[end + 1] == '\\' ? end + 2 - at : 0;
}

// Each kind is read one way by every helper: a control sequence or a
// control string whole up to its end, or, where it has none, not at all
// (its opening escape is then no shorter escape either, so no helper leaves
// its text standing without it).
std::size_t escape_sequence_length(std::string_view text, std::size_t at) {
    if (at + 1 >= text.size()) return 0;
    const char next = text[at + 1];
    if (next == '[') return control_sequence_length(text, at);
    if (opens_control_string(next)) return control_string_length(text, at);
    return plain_escape_length(text, at);
}

std::string strip_ansi_codes(std::string_view text) {
    return remove_sequences(text, [](std::size_t, std::size_t) {});
}

std::string_view shown_text(std::string_view text, std::string& storage) {
    if (text.find(kEscape) == std::string_view::npos) return text;
    storage = strip_ansi_codes(text);
    return storage;
}

std::size_t shown_size(std::string_view text) {
    std::size_t size = text.size();
    for (std::size_t at = text.find(kEscape); at != std::string_view::npos; at = text.find(kEscape, at + 1)) {
        const std::size_t sequence = escape_sequence_length(text, at);
        size -= sequence;
        at += sequence > 0 ? sequence - 1 : 0;
    }
    return size;
}

std::size_t past_shown_bytes(std::string_view text, std::size_t from, std::size_t count) {
    std::size_t at = std::min(from, text.size());
    while (count > 0 && at < text.size()) {
        // Only the bytes it still counts are searched: the end of a chunk
        // of a long text is found in the chunk.
        const std::string_view counted = text.substr(at, count);
        const std::size_t escape = counted.find(kEscape);
        if (escape == std::string_view::npos) return at + counted.size();
        count -= escape;
        at += escape;
        const std::size_t sequence = escape_sequence_length(text, at);
        if (sequence == 0) --count;  // a lone escape byte is shown as itself
        at += std::max<std::size_t>(sequence, 1);
    }
    return at;
}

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
    stripped_ = remove_sequences(text, [this](std::size_t begin, std::size_t end) {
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
