#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zantibrel {

// The lines of a text: each ends at a line feed, which is not part of it, and
// a carriage return just before that line feed is dropped too. Text after the
// last line feed is the last line; a final line feed opens no empty line.
std::vector<std::string_view> split_text_lines(std::string_view text);

// The parts with the separator between each two, none at either end.
template <typename Parts>
std::string join_with(const Parts& parts, std::string_view separator) {
    std::string out;
    bool first = true;
    for (const auto& part : parts) {
        if (!first) out += separator;
        out += part;
        first = false;
    }
    return out;
}

// The lines joined with single line feeds, none after the last.
template <typename Lines>
std::string join_lines(const Lines& lines) {
    return join_with(lines, "\n");
}

}  // namespace zantibrel
