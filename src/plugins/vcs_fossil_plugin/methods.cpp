/*
 * Recognises fossil log and status blocks by their echoed command alone, each text overload
 * reading that command and handing the result to its slice overload.
 */
#include "plugins/vcs_fossil_plugin/methods.hpp"

#include <array>

namespace zantibrel {

bool is_fossil_command_in(std::string_view text, std::span<const std::string_view> words) {
    return is_fossil_command_in(read_vcs_block_input(text), words);
}

bool is_fossil_command_in(const VcsBlockInput& input, std::span<const std::string_view> words) {
    return is_echoed_command_in(input, "fossil", words);
}

bool is_fossil_log_block(std::string_view text) { return is_fossil_log_block(read_vcs_block_input(text)); }

bool is_fossil_log_block(const VcsBlockInput& input) {
    // "stash", "undo" and "sync" count as log output too; a word added here should stay out of the
    // status list, or one block would pass both tests.
    static constexpr std::array<std::string_view, 6> kWords = {"log", "timeline", "undo", "stash", "merge", "sync"};
    return is_fossil_command_in(input, kWords);
}

bool is_fossil_status_block(std::string_view text) { return is_fossil_status_block(read_vcs_block_input(text)); }

bool is_fossil_status_block(const VcsBlockInput& input) {
    static constexpr std::array<std::string_view, 2> kWords = {"status", "changes"};
    return is_fossil_command_in(input, kWords);
}

}  // namespace zantibrel
