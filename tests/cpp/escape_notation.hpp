#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace zantibrel::testing {

// Test texts write the escape byte as "{ESC}", which keeps tables readable
// and avoids hex escapes running into the letters that follow them.
inline std::string esc(std::string_view text) {
    constexpr std::string_view kMark = "{ESC}";
    std::string out;
    std::size_t pos = 0;
    for (std::size_t at; (at = text.find(kMark, pos)) != std::string_view::npos; pos = at + kMark.size()) {
        out.append(text.substr(pos, at - pos));
        out.push_back('\x1B');
    }
    out.append(text.substr(pos));
    return out;
}

// The text with each line, an empty one too, coloured as tools colour
// theirs: opened by a reset and bold (as terraform writes) and ended by
// terminfo's reset (a character set back to ASCII, then the colours off).
// A terminal shows it as the text itself.
inline std::string coloured_lines(std::string_view text) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        out.append("\x1B[0m\x1B[1m").append(text.substr(start, end - start)).append("\x1B(B\x1B[m");
        if (end < text.size()) out.push_back('\n');
        start = end + 1;
    }
    return out;
}

}  // namespace zantibrel::testing
