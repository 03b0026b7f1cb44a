// Whether an echoed command line runs a given version-control tool and subcommand.

#include "plugins/vcs/plugin/block_recognisers_command.hpp"

#include "plugins/vcs/plugin/command_recognition.hpp"

namespace zantibrel {

bool is_vcs_command(std::string_view text, std::string_view tool, std::string_view subcommand) {
    // Read through the build-time capability directory, so a tool that its files do not list gives
    // false even when the words match.
    return is_vcs_command(parse_vcs_command_line(text), tool, subcommand);
}

bool is_vcs_command(const std::optional<VcsCommandLine>& echoed, std::string_view tool, std::string_view subcommand) {
    return echoed && echoed->tool == tool && echoed->subcommand == subcommand;
}

bool is_vcs_command_with_arg(std::string_view text, std::string_view subcommand, std::string_view word) {
    return is_vcs_command_with_arg(parse_vcs_command_line(text), subcommand, word);
}

bool is_vcs_command_with_arg(const std::optional<VcsCommandLine>& echoed, std::string_view subcommand,
                             std::string_view word) {
    // The subcommand is not among args: "git stash list" leaves only "list" there, and plain "git
    // stash" leaves nothing, so emptiness is tested before front(), which is undefined on an empty
    // sequence.
    return is_vcs_command(echoed, "git", subcommand) && !echoed->args.empty() && echoed->args.front() == word;
}

}  // namespace zantibrel
