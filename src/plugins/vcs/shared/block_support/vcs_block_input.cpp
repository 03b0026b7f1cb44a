// A block's input: the text, its first line and the echoed command and subcommand read from it.
#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"

#include <algorithm>

#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

// Takes the first non-blank line of a block, trims it and resolves it to a tool and its arguments
// once; the subcommand tests then read only that stored result. The input holds a view of the
// text, so the caller's buffer must outlive it.
std::string_view first_non_empty_line(std::string_view text) {
    for (auto cut = next_line_crlf_or_lf(text, 0); cut; cut = next_line_crlf_or_lf(text, cut->next)) {
        if (!is_blank(cut->line)) return cut->line;
    }
    return {};
}

std::string_view echoed_line(std::string_view text) { return trim_unicode_space(first_non_empty_line(text)); }

VcsBlockInput read_vcs_block_input(std::string_view text) {
    return VcsBlockInput{text, resolve_vcs_command(echoed_line(text))};
}

VcsBlockInput read_vcs_block_input(std::string_view text, const std::optional<std::filesystem::path>& capability_dir) {
    return VcsBlockInput{text, resolve_vcs_command(echoed_line(text), capability_dir)};
}

std::optional<std::string_view> echoed_subcommand(const VcsBlockInput& input, std::string_view tool) {
    // Resolving has already dropped the options before the subcommand, so the first argument is
    // the subcommand itself. The view returned points into `input`.
    if (!input.echoed || input.echoed->tool != tool || input.echoed->args.empty()) return std::nullopt;
    return input.echoed->args.front();
}

std::optional<std::string> echoed_subcommand_copy(const VcsBlockInput& input, std::string_view tool) {
    const auto subcommand = echoed_subcommand(input, tool);
    if (!subcommand) return std::nullopt;
    return std::string(*subcommand);
}

bool is_echoed_command(const VcsBlockInput& input, std::string_view tool, std::string_view word) {
    // An empty optional equals no word, not even an empty one, so another tool's command or an
    // unresolved line answers false.
    return echoed_subcommand(input, tool) == word;
}

bool is_echoed_command_in(const VcsBlockInput& input, std::string_view tool, std::span<const std::string_view> words) {
    const auto subcommand = echoed_subcommand(input, tool);
    return subcommand && std::find(words.begin(), words.end(), *subcommand) != words.end();
}

}  // namespace zantibrel
