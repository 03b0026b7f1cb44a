// Finding every whole "$P{digits}" placeholder of a text.

#include "core/path_optimizer/placeholder_scan.hpp"

#include "core/path_optimizer/token_boundary.hpp"
#include "base/utils/ascii_classes.hpp"

namespace zantibrel {

std::vector<std::string_view> path_placeholders_in(std::string_view text) {
    std::vector<std::string_view> found;
    // Only a '$' can start one: the search skips to each in turn.
    std::size_t i = text.find('$');
    while (i != std::string_view::npos && i + 2 < text.size()) {
        if (text[i + 1] != 'P' || !is_ascii_digit(text[i + 2])) {
            i = text.find('$', i + 1);
            continue;
        }
        std::size_t end = i + 3;
        while (end < text.size() && is_ascii_digit(text[end])) ++end;
        if (is_token_boundary(text, end)) found.push_back(text.substr(i, end - i));
        i = text.find('$', end);
    }
    return found;
}

}  // namespace zantibrel
