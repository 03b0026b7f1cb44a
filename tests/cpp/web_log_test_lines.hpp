#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/utils/line_rules.hpp"

namespace zantibrel::testing {

// The lines of a report that begin with `prefix`, in order.
inline std::vector<std::string> lines_with(std::string_view text, std::string_view prefix) {
    std::vector<std::string> found;
    for (const std::string_view line : split_lines_crlf_or_lf(text)) {
        if (line.starts_with(prefix)) found.emplace_back(line);
    }
    return found;
}

}  // namespace zantibrel::testing
