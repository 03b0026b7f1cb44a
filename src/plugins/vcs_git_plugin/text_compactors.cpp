/*
 * Filters git output line by line through one helper, which takes a test for the lines to drop.
 */
#include "plugins/vcs_git_plugin/text_compactors.hpp"

#include "core/utils/line_rules.hpp"
#include "core/utils/text_search.hpp"
#include "core/utils/unicode_space.hpp"

namespace zantibrel::vcs_git {

namespace {

template <class Drops>
std::string without_lines(std::string_view text, Drops&& drops) {
    std::string kept;
    kept.reserve(text.size());
    bool wrote = false;
    for (auto cut = next_line_crlf_or_lf(text, 0); cut; cut = next_line_crlf_or_lf(text, cut->next)) {
        // The test sees the trimmed line, but the line is written as it stands, so indentation
        // survives.
        if (drops(trim_unicode_space(cut->line))) continue;
        kept += cut->line;
        kept += '\n';
        wrote = true;
    }
    // If all lines drop, the input comes back: a text of only "# a" and "# b" stays whole.
    return wrote ? kept : std::string(text);
}

}  // namespace

std::string compact_git_rebase_todo_for_ai(std::string_view text) {
    return without_lines(text, [](std::string_view line) { return line.starts_with('#'); });
}

std::string compact_redundant_git_tag_commands_for_ai(std::string_view text) {
    return without_lines(text, [](std::string_view line) { return equals_ignoring_ascii_case(line, "git tag"); });
}

}  // namespace zantibrel::vcs_git
