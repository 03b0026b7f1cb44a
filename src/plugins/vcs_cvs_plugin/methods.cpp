/*
 * Recognises cvs log and status blocks by their echoed command alone, each text overload reading
 * that command and handing the result to its slice overload.
 */
#include "plugins/vcs_cvs_plugin/methods.hpp"

#include <array>

namespace zantibrel {

bool is_cvs_command_in(std::string_view text, std::span<const std::string_view> words) {
    return is_cvs_command_in(read_vcs_block_input(text), words);
}

bool is_cvs_command_in(const VcsBlockInput& input, std::span<const std::string_view> words) {
    // Both block tests end here, so the tool name "cvs" is given in one place.
    return is_echoed_command_in(input, "cvs", words);
}

bool is_cvs_log_block(std::string_view text) { return is_cvs_log_block(read_vcs_block_input(text)); }

bool is_cvs_log_block(const VcsBlockInput& input) {
    static constexpr std::array<std::string_view, 5> kWords = {"log", "commit", "history", "tag", "annotate"};
    return is_cvs_command_in(input, kWords);
}

bool is_cvs_status_block(std::string_view text) { return is_cvs_status_block(read_vcs_block_input(text)); }

bool is_cvs_status_block(const VcsBlockInput& input) {
    // "update" and "edit" count as status, while "commit" and "tag" count as log; no word is in
    // both lists.
    static constexpr std::array<std::string_view, 3> kWords = {"status", "update", "edit"};
    return is_cvs_command_in(input, kWords);
}

}  // namespace zantibrel
