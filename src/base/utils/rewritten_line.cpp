// What a terminal shows last of a line rewritten in place: its last state that shows text.

#include "base/utils/rewritten_line.hpp"

#include <algorithm>
#include <array>

#include "base/utils/ansi.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/utils/utf8.hpp"

namespace zantibrel {

namespace {

constexpr char kEscape = '\x1B';
constexpr unsigned char kDelete = 0x7F;

// The codes that clear the whole line from the cursor's place at its start.
constexpr std::array<std::string_view, 3> kEraseLineCodes = {"\x1B[K", "\x1B[0K", "\x1B[2K"};

// Zero-width space, non-joiner and joiner, word joiner, byte order mark.
bool is_zero_width(char32_t character) {
    return (character >= 0x200B && character <= 0x200D) || character == 0x2060 || character == 0xFEFF;
}

// Whether the character at `at` puts nothing on the screen, and its length.
bool shows_nothing_at(std::string_view text, std::size_t at, std::size_t& length) {
    const auto byte = static_cast<unsigned char>(text[at]);
    length = 1;
    if (byte == static_cast<unsigned char>(kEscape)) {
        // A window title and the other control strings are the terminal's own, shown nowhere on the line.
        length = std::max<std::size_t>(escape_sequence_length(text, at), 1);
        return true;
    }
    if (byte < 0x20 || byte == kDelete) return true;
    if (const std::size_t space = unicode_space_length(text, at); space > 0) {
        length = space;
        return true;
    }
    return byte >= 0x80 && is_zero_width(decode_code_point(text, at, &length));
}

bool shows_text(std::string_view state) {
    for (std::size_t at = 0, length = 0; at < state.size(); at += length) {
        if (!shows_nothing_at(state, at, length)) return true;
    }
    return false;
}

std::string_view without_erase_line_codes(std::string_view state) {
    for (bool erased = true; erased;) {
        erased = false;
        for (const std::string_view code : kEraseLineCodes) {
            if (state.starts_with(code)) {
                state.remove_prefix(code.size());
                erased = true;
            }
        }
    }
    return state;
}

}  // namespace

std::string_view last_shown_state(std::string_view line) {
    std::size_t end = line.size();
    for (std::size_t cr = line.rfind('\r'); cr != std::string_view::npos;) {
        const std::string_view state = without_erase_line_codes(line.substr(cr + 1, end - cr - 1));
        if (shows_text(state)) return state;
        end = cr;
        cr = cr == 0 ? std::string_view::npos : line.rfind('\r', cr - 1);
    }
    // The state before every carriage return, or the whole line without one.
    const std::string_view first = line.substr(0, end);
    if (end == line.size() || shows_text(first)) return first;
    return line.substr(line.size());
}

}  // namespace zantibrel
