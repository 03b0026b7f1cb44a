// Text passes over git output that need no command parser: grep, help, rebase todo, worktree, tag.
#include "plugins/vcs/tools/git/text_compactors.hpp"

#include <cstddef>

#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"

namespace zantibrel::vcs_git {

namespace {

// Appends every line that `drops` (asked with the line's trimmed text) lets
// through, as it stands, with one line feed; whether any was appended.
template <class Drops>
bool append_kept_lines(std::string& out, std::string_view text, Drops&& drops) {
    bool wrote = false;
    for (auto cut = next_line_crlf_or_lf(text, 0); cut; cut = next_line_crlf_or_lf(text, cut->next)) {
        if (drops(trim_unicode_space(cut->line))) continue;
        (out += cut->line) += '\n';
        wrote = true;
    }
    return wrote;
}

template <class Drops>
std::string without_lines(std::string_view text, Drops&& drops) {
    std::string kept;
    kept.reserve(text.size());
    return append_kept_lines(kept, text, drops) ? kept : std::string(text);
}

std::string without_trailing_line_feeds(std::string text) {
    while (text.ends_with('\n')) text.pop_back();
    return text;
}

// Every run of two or more blanks as exactly two.
void append_with_blank_runs_of_two(std::string& out, std::string_view line) {
    std::size_t run = 0;
    for (const char c : line) {
        run = c == ' ' ? run + 1 : 0;
        if (run <= 2) out += c;
    }
}

// An option line of help text, aligned with runs of blanks; a wrapped usage
// line ("      [--opt]") keeps its indentation.
bool is_aligned_help_line(std::string_view line) { return line.starts_with("   ") && !line.starts_with("      ["); }

}  // namespace

std::string compact_git_grep_for_ai(std::string_view text) {
    const std::string_view command = echoed_line(text);
    std::string out;
    out.reserve(text.size());
    if (!command.empty()) (out += command) += '\n';
    bool echo_dropped = false;
    append_kept_lines(out, text, [&](std::string_view line) {
        if (echo_dropped || line != command) return line.empty();
        echo_dropped = true;
        return true;
    });
    if (out.empty()) return std::string(text);
    return without_trailing_line_feeds(std::move(out));
}

std::string compact_git_help_for_ai(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool previous_blank = false;
    for (auto cut = next_line_crlf_or_lf(text, 0); cut; cut = next_line_crlf_or_lf(text, cut->next)) {
        const std::string_view line = trim_end_unicode_space(cut->line);
        const bool blank = line.empty();
        if (blank && previous_blank) continue;
        previous_blank = blank;
        if (is_aligned_help_line(line)) {
            append_with_blank_runs_of_two(out, line);
        } else {
            out += line;
        }
        out += '\n';
    }
    return without_trailing_line_feeds(std::move(out));
}

std::string compact_git_worktree_for_ai(std::string_view text) {
    constexpr std::string_view kCommand = "git worktree list";
    std::string out(kCommand);
    out += '\n';
    append_kept_lines(
        out, text, [&](std::string_view line) { return line.empty() || equals_ignoring_ascii_case(line, kCommand); });
    return without_trailing_line_feeds(std::move(out));
}

std::string compact_git_rebase_todo_for_ai(std::string_view text) {
    return without_lines(text, [](std::string_view line) { return line.starts_with('#'); });
}

std::string compact_redundant_git_tag_commands_for_ai(std::string_view text) {
    return without_lines(text, [](std::string_view line) { return equals_ignoring_ascii_case(line, "git tag"); });
}

}  // namespace zantibrel::vcs_git
