// Finding every whole "$P{digits}" placeholder of a text.

#include "core/path_optimizer/placeholder_scan.hpp"

#include "core/path_optimizer/token_boundary.hpp"
#include "base/utils/ascii_classes.hpp"

namespace zantibrel {

// Finds placeholders by going from one '$' to the next, and collects them by resuming each search
// where the last match ended, so matches do not overlap. The results are views, so the text must
// outlive them, and their offsets make sense only against that same text.
std::optional<std::string_view> next_path_placeholder(std::string_view text, std::size_t from) {
    // Only a '$' can start one: the search skips to each in turn.
    std::size_t i = text.find('$', from);
    while (i != std::string_view::npos && i + 2 < text.size()) {
        if (text[i + 1] != 'P' || !is_ascii_digit(text[i + 2])) {
            i = text.find('$', i + 1);
            continue;
        }
        std::size_t end = i + 3;
        while (end < text.size() && is_ascii_digit(text[end])) ++end;
        // The whole run of digits is taken before the boundary is tested, so "$P12abc" is passed
        // over rather than cut down to "$P1".
        if (is_token_boundary(text, end)) return text.substr(i, end - i);
        i = text.find('$', end);
    }
    return std::nullopt;
}

std::vector<std::string_view> path_placeholders_in(std::string_view text) {
    std::vector<std::string_view> found;
    for (std::optional<std::string_view> placeholder = next_path_placeholder(text, 0); placeholder;
         placeholder = next_path_placeholder(text, end_in(text, *placeholder))) {
        found.push_back(*placeholder);
    }
    return found;
}

}  // namespace zantibrel
