/*
 * Recognises darcs log and status blocks by their echoed command alone, each text overload reading
 * that command and handing the result to its slice overload.
 */
#include "plugins/vcs_darcs_plugin/methods.hpp"

#include <array>

namespace zantibrel {

bool is_darcs_command_in(std::string_view text, std::span<const std::string_view> words) {
    return is_darcs_command_in(read_vcs_block_input(text), words);
}

bool is_darcs_command_in(const VcsBlockInput& input, std::span<const std::string_view> words) {
    return is_echoed_command_in(input, "darcs", words);
}

bool is_darcs_log_block(std::string_view text) { return is_darcs_log_block(read_vcs_block_input(text)); }

bool is_darcs_log_block(const VcsBlockInput& input) {
    // "changes" belongs to the log list here, whereas the fossil tests count it as status; keep
    // the difference when copying lists between the tools.
    static constexpr std::array<std::string_view, 5> kWords = {"log", "record", "amend", "obliterate", "changes"};
    return is_darcs_command_in(input, kWords);
}

bool is_darcs_status_block(std::string_view text) { return is_darcs_status_block(read_vcs_block_input(text)); }

bool is_darcs_status_block(const VcsBlockInput& input) {
    static constexpr std::array<std::string_view, 2> kWords = {"status", "whatsnew"};
    return is_darcs_command_in(input, kWords);
}

}  // namespace zantibrel
