#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace zantibrel::gcc_log {

inline bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Names of tests and targets keep their words apart without blanks.
inline std::string blanks_to_underscores(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), ' ', '_');
    return out;
}

}  // namespace zantibrel::gcc_log
