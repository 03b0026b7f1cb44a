// The walk of the hg command parsers over their output, line by line.
#include "plugins/vcs/tools/hg/parser_line_walk.hpp"

#include "base/utils/text_search.hpp"

namespace zantibrel::vcs_hg {

bool is_hg_echo_line(std::string_view line, std::string_view subcommand) {
    constexpr std::string_view kProgram = "hg ";
    if (line.size() < kProgram.size() + subcommand.size() || !starts_with_ignoring_ascii_case(line, kProgram) ||
        !starts_with_ignoring_ascii_case(line.substr(kProgram.size()), subcommand)) {
        return false;
    }
    const std::string_view rest = line.substr(kProgram.size() + subcommand.size());
    return rest.empty() || rest.front() == ' ';
}

}  // namespace zantibrel::vcs_hg
