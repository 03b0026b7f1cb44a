// The "DIFF://{path}" line of a "diff --git" header.
#include "plugins/vcs/tools/git/parser_diff_path.hpp"

#include "base/utils/unicode_space.hpp"

namespace zantibrel::vcs_git {

std::optional<std::string> diff_path_line(std::string_view diff_git_line) {
    const std::size_t b_side = diff_git_line.find(" b/");
    if (b_side == std::string_view::npos) return std::nullopt;
    return "DIFF://" + std::string(trim_unicode_space(diff_git_line.substr(b_side + 3)));
}

}  // namespace zantibrel::vcs_git
