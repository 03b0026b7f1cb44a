/*
 * Recognises bzr log and status blocks by their echoed command alone, each text overload reading
 * that command and handing the result to its slice overload.
 */
#include "plugins/vcs_bzr_plugin/methods.hpp"

#include <array>

namespace zantibrel {

// Reads the text again on each call; to run several tests, read it once and pass the slice.
bool is_bzr_command_in(std::string_view text, std::span<const std::string_view> words) {
    return is_bzr_command_in(read_vcs_block_input(text), words);
}

bool is_bzr_command_in(const VcsBlockInput& input, std::span<const std::string_view> words) {
    return is_echoed_command_in(input, "bzr", words);
}

bool is_bzr_log_block(std::string_view text) { return is_bzr_log_block(read_vcs_block_input(text)); }

bool is_bzr_log_block(const VcsBlockInput& input) {
    static constexpr std::array<std::string_view, 6> kWords = {"log", "pull", "push", "merge", "branch", "commit"};
    return is_bzr_command_in(input, kWords);
}

bool is_bzr_status_block(std::string_view text) { return is_bzr_status_block(read_vcs_block_input(text)); }

bool is_bzr_status_block(const VcsBlockInput& input) {
    // "resolve" counts as status here, while "merge" stands in the log list; the two lists share
    // no word.
    static constexpr std::array<std::string_view, 3> kWords = {"status", "st", "resolve"};
    return is_bzr_command_in(input, kWords);
}

}  // namespace zantibrel
