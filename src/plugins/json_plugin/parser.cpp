#include "base/utils/unicode_space.hpp"
#include "plugins/json_plugin/json_plugin.hpp"

namespace zantibrel {

bool begins_its_line(std::string_view text, std::size_t at) {
    const std::size_t line_feed = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
    const std::size_t line_begin = line_feed == std::string_view::npos ? 0 : line_feed + 1;
    return trim_unicode_space(text.substr(line_begin, at - line_begin)).empty();
}

}  // namespace zantibrel
