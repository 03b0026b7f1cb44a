// Whether a text holds a caret line, the mark a tool sets under the place it reports.
#include "plugins/plugin_support/caret_line.hpp"

#include "base/utils/line_piece_around.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

bool holds_caret_line(std::string_view text) {
    return some_line_holding(text, "^",
                             [](std::string_view line) { return trim_start_unicode_space(line).starts_with('^'); });
}

}  // namespace zantibrel
