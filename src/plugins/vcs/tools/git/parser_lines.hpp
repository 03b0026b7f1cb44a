// A git command parser's one pass over the trimmed lines, and the word helpers its walks use.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "plugins/vcs/shared/block_support/hunk_lines.hpp"
#include "plugins/vcs/shared/block_support/transfer_progress_runs.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"
#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_git {

// A parser's one pass: the walk reads every trimmed line in order and then
// hands over the document lines it made; a walk that reads `(raw, line)` also
// gets the line with its indentation. The lines of a diff hunk come as
// written: through `read_hunk_line` to a walk that keeps hunks, to `read`
// for any other walk (a line left empty skipped).
template <class Walk>
std::optional<VcsDocument> parse_lines_with(std::string_view text, Walk walk) {
    for_each_output_or_hunk_line(
        text,
        [&](std::string_view raw, std::string_view line) {
            if constexpr (requires { walk.read(raw, line); }) {
                walk.read(raw, line);
            } else {
                walk.read(line);
            }
        },
        [&](std::string_view body) {
            if constexpr (requires { walk.read_hunk_line(body); }) {
                walk.read_hunk_line(body);
            } else if (!body.empty()) {
                walk.read(body);
            }
        });
    return to_doc_if_any(std::move(walk).finish());
}

// The kinds of git's own lines a compact form counts where they stood.
inline constexpr std::string_view kGitHintLines = "git hint";
inline constexpr std::string_view kGitGraphLines = "git graph";

// git's advice: "hint: ..." and a line wholly in parentheses that names a
// git command, as status writes "(use \"git add <file>...\" ...)" and
// "(fix conflicts and run \"git commit\")". A line handed to it is trimmed.
bool is_git_hint_line(std::string_view line);

// Whether hints are counted where they stood or read as any other line.
enum class GitHints : bool { Counted, Read };

// The echoed command a git parser reads first: "git " and its words, options
// before the subcommand too ("git --no-pager push").
inline constexpr std::string_view kGitCommandEcho = "git ";

// How most git parsers read their command's output: the echoed command (the
// first line, when it opens with `kGitCommandEcho`) is the caller's to write; a
// transfer's progress is counted phase by phase, each phase's last state
// kept; hints are counted where they stood (unless `hints` is `Read`); every
// other trimmed line goes to `rule`, whose document line (a `LeftOut` one
// counts the line) is appended, none for a line the parser folds into
// another; a rule that reads `(raw, line)` also gets the line with its
// indentation. The lines of a diff hunk are content, kept as written.
template <class Rule>
std::optional<VcsDocument> parse_git_lines(std::string_view text, Rule&& rule, GitHints hints = GitHints::Counted) {
    std::vector<VcsDocLine> lines;
    EchoedCommandLine echoed(kGitCommandEcho);
    TransferProgressRuns progress;
    const auto keep_state = [&](std::string_view shown) { lines.push_back(VcsDocLine::Raw{std::string(shown)}); };
    const auto count_state = [&](std::string_view shown) { leave_out(lines, kTransferProgressLines, shown); };
    for_each_output_or_hunk_line(
        text,
        [&](std::string_view raw, std::string_view line) {
            if (echoed.takes(line) || progress.take(line, keep_state, count_state)) return;
            if (hints == GitHints::Counted && is_git_hint_line(line)) return leave_out(lines, kGitHintLines, line);
            std::optional<VcsDocLine> read;
            if constexpr (std::is_invocable_v<Rule&, std::string_view, std::string_view>) {
                read = rule(raw, line);
            } else {
                read = rule(line);
            }
            if (read) push_doc_line(lines, std::move(*read));
        },
        [&](std::string_view body) {
            progress.finish(keep_state);
            lines.push_back(VcsDocLine::Text{std::string(body)});
        });
    progress.finish(keep_state);
    return to_doc_if_any(std::move(lines));
}

// A word of git's output ends at a blank: ids, subjects and annotations are
// written with single blanks between them.
inline std::size_t first_blank(std::string_view text) { return text.find(' '); }

// The text before the first blank; all of it when there is none.
inline std::string_view before_first_blank(std::string_view text) { return text.substr(0, first_blank(text)); }

// The text after the first blank; empty when there is none.
inline std::string_view after_first_blank(std::string_view text) {
    const std::size_t blank = first_blank(text);
    return blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);
}

// Appends one part of a one-line summary, after a blank when the line holds
// something already; an empty part adds nothing.
inline void append_summary_part(std::string& line, std::string_view part) {
    if (part.empty()) return;
    if (!line.empty()) line += ' ';
    line += part;
}

}  // namespace zantibrel::vcs_git
