#pragma once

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

}  // namespace zantibrel::testing
