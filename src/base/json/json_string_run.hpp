#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace zantibrel {

// The end of the run of bytes from `pos` on that stand for themselves inside
// a JSON string: all but the quote, the backslash and control characters.
// Eight bytes are checked at a time where the byte order allows.
std::size_t plain_string_run_end(std::string_view text, std::size_t pos);

// What the byte after a backslash stands for, for every escape but \\u
// (zero for the others, none of which stands for a zero byte).
struct SimpleEscapes {
    char byte[256] = {};
    constexpr SimpleEscapes() {
        constexpr std::pair<unsigned char, char> kEscapes[] = {
            {'"', '"'}, {'\\', '\\'}, {'/', '/'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
        };
        for (const auto& [escape, stands_for] : kEscapes) byte[escape] = stands_for;
    }
};
inline constexpr SimpleEscapes kSimpleEscapes;

// Unescapes a string's content from `pos` on into `room` at `length`, in
// one pass: plain bytes (stored a block at a time while they are scanned)
// and the escapes of kSimpleEscapes. Stops at the first byte it leaves to
// the caller, whose position it returns: a quote, a control character, a
// backslash that starts any other escape, or the end of the text. `room`
// grows as it fills and always keeps `spare` bytes past `length`, which
// moves past what was written.
std::size_t unescape_simple_run(std::string_view text, std::size_t pos, std::string& room, std::size_t& length,
                                std::size_t spare);

}  // namespace zantibrel
