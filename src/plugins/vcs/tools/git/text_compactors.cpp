// Text passes over git output that need no command parser: grep, help, rebase todo, worktree, tag.
#include "plugins/vcs/tools/git/text_compactors.hpp"

#include <cstddef>
#include <optional>
#include <vector>

#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"
#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"

namespace zantibrel::vcs_git {

namespace {

// Whether a pass writes blank lines or leaves them out as layout.
enum class BlankLines : bool { Kept, Skipped };

// Appends every line as it stands, with one line feed (a blank one only
// where `blanks` keeps it), but a line that `left_out` (asked with the
// line's trimmed text) names a kind for: each run of those is counted where
// it stood. Whether any line was kept.
template <class LeftOut>
bool append_kept_lines(std::string& out, std::string_view text, BlankLines blanks, LeftOut&& left_out) {
    JoinedLines lines(text.size());
    bool kept_any = false;
    for (auto cut = next_line_crlf_or_lf(text, 0); cut; cut = next_line_crlf_or_lf(text, cut->next)) {
        const std::string_view trimmed = trim_unicode_space(cut->line);
        if (trimmed.empty() && blanks == BlankLines::Skipped) continue;
        if (const std::optional<std::string_view> kind = left_out(trimmed)) {
            lines.leave_out(*kind, cut->line);
            continue;
        }
        lines.add(cut->line);
        kept_any = kept_any || !trimmed.empty();
    }
    if (!lines.empty()) (out += std::move(lines).take()) += '\n';
    return kept_any;
}

// The text with the lines `left_out` names a kind for counted where they
// stood; the text itself when no other line is left.
template <class LeftOut>
std::string with_lines_counted(std::string_view text, LeftOut&& left_out) {
    std::string kept;
    kept.reserve(text.size());
    return append_kept_lines(kept, text, BlankLines::Kept, left_out) ? kept : std::string(text);
}

// A kind no line is counted as: every line is kept.
std::optional<std::string_view> no_line_counted(std::string_view) { return std::nullopt; }

// The text after its first line that is not blank; empty when every line is.
std::string_view after_first_non_empty_line(std::string_view text) {
    const std::string_view first = first_non_empty_line(text);
    if (first.empty()) return {};
    return text.substr(static_cast<std::size_t>(first.data() - text.data()) + first.size());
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
    if (command.empty()) return std::string(text);
    std::string out(command);
    out += '\n';
    append_kept_lines(out, after_first_non_empty_line(text), BlankLines::Skipped, no_line_counted);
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
    // The command stands once at the top: its echo goes, a later line is output.
    if (equals_ignoring_ascii_case(echoed_line(text), kCommand)) text = after_first_non_empty_line(text);
    append_kept_lines(out, text, BlankLines::Skipped, no_line_counted);
    return without_trailing_line_feeds(std::move(out));
}

std::string compact_git_rebase_todo_for_ai(std::string_view text) {
    // The commented lines of a rebase's list of commands are its help.
    return with_lines_counted(text, [](std::string_view line) -> std::optional<std::string_view> {
        if (line.starts_with('#')) return "git rebase help";
        return std::nullopt;
    });
}

std::string compact_redundant_git_tag_commands_for_ai(std::string_view text) {
    // The command echoed on top is the caller's to write; a later one is a
    // line of the output.
    if (!equals_ignoring_ascii_case(echoed_line(text), "git tag")) return std::string(text);
    const std::string_view rest = after_first_non_empty_line(text);
    const std::size_t body = rest.find_first_not_of("\r\n");
    if (body == std::string_view::npos) return std::string(text);
    return std::string(rest.substr(body));
}

}  // namespace zantibrel::vcs_git
