// The git merge, rebase, revert, cherry-pick and bisect command parsers.
#include "plugins/vcs/tools/git/parser_history_edits.hpp"

#include <cstddef>
#include <string>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/tools/git/parser_diffstat.hpp"
#include "plugins/vcs/tools/git/parser_line_helpers.hpp"
#include "plugins/vcs/tools/git/parser_line_rules.hpp"

namespace zantibrel::vcs_git {

namespace {

// Length is the only test for a full id: a run of 39 hexadecimal digits passes through uncut.
constexpr std::size_t kFullIdDigits = 40;
constexpr std::size_t kShortIdDigits = 10;

constexpr std::string_view kRebaseHelpLines = "git rebase help";

// The blank after the colon is not required here; `normalize_error_line`
// shortens only the lines that have it.
bool is_fatal_or_error(std::string_view line) { return starts_with_any(line, {"fatal:", "error:"}); }

// The word alone is matched, since git puts the kind before the colon: "CONFLICT (content): Merge
// conflict in a.txt" becomes "!CONFLICT:a.txt" in `error_line`.
bool is_problem_line(std::string_view line) { return is_fatal_or_error(line) || line.starts_with("CONFLICT"); }

VcsDocLine error_line(std::string_view line) { return VcsDocLine::Raw{normalize_error_line(line)}; }

// None means the line is of another kind, so the calling rule goes on to its next case.
std::optional<VcsDocLine> auto_merging_line(std::string_view line) {
    constexpr std::string_view kAutoMerging = "Auto-merging ";
    if (!line.starts_with(kAutoMerging)) return std::nullopt;
    return labelled_raw_line(kAutoMerging, line.substr(kAutoMerging.size()));
}

// "BR:{name}" of the first "branch '{name}'" in the line; the line itself
// when it names no branch so.
VcsDocLine bisect_branch_line(std::string_view line) {
    constexpr std::string_view kBranch = "branch '";
    const std::size_t at = line.find(kBranch);
    if (at == std::string_view::npos) return raw_line(line);
    std::string_view name = line.substr(at + kBranch.size());
    // The name is cut at a second "branch '", or runs to the end of the line when there is none.
    name = name.substr(0, name.find(kBranch));
    // The closing quote must be the last byte left: "We are now on branch 'dev'" gives "BR:dev",
    // while text after the quote leaves the whole line as it was.
    if (name.empty() || !name.ends_with('\'')) return raw_line(line);
    name.remove_suffix(1);
    return VcsDocLine::Raw{"BR:" + std::string(name)};
}

}  // namespace

std::string shorten_full_commit_ids(std::string_view text) {
    // Hexadecimal digits are ASCII, so a run of them is a run of bytes and no
    // cut falls inside a character.
    std::string out;
    // The result is never longer than the input, so this one reservation is enough.
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t run_end = at;
        while (run_end < text.size() && is_ascii_hex_digit(text[run_end])) ++run_end;
        // An empty run means a byte that is no digit; it is copied and stepped over here, or the
        // loop would never advance.
        if (run_end == at) {
            out += text[at++];
            continue;
        }
        // Each pass writes 10 digits and skips 40, so a 64-digit run becomes 10 digits plus its
        // last 24, 34 in all.
        for (; run_end - at >= kFullIdDigits; at += kFullIdDigits) out += text.substr(at, kShortIdDigits);
        // Fewer than 40 digits remain here, none after an exact multiple; ordinary short runs such
        // as the "de" in "code" are copied whole by this line.
        out += text.substr(at, run_end - at);
        at = run_end;
    }
    return out;
}

std::optional<VcsDocument> GitMergeParser::parse(std::string_view text) const {
    return parse_git_lines(text, [](std::string_view line) -> std::optional<VcsDocLine> {
        if (is_problem_line(line)) return error_line(line);
        if (auto merging = auto_merging_line(line)) return merging;
        return raw_line(line);
    });
}

std::optional<VcsDocument> GitRebaseParser::parse(std::string_view text) const {
    return parse_git_lines(text, [](std::string_view line) -> std::optional<VcsDocLine> {
        constexpr std::string_view kApplying = "Applying: ";
        // The commented lines of a rebase's list of commands are its help.
        if (line.starts_with('#')) return left_out_line(kRebaseHelpLines, line);
        if (is_problem_line(line)) return error_line(line);
        if (line.starts_with(kApplying)) return labelled_raw_line("AP:", line.substr(kApplying.size()));
        // The rest of the line, with the ref it names, is left out.
        if (line.starts_with("Successfully rebased")) return raw_line("OK:rebase");
        return raw_line(line);
    });
}

std::optional<VcsDocument> GitRevertParser::parse(std::string_view text) const {
    return parse_git_lines(text, [](std::string_view line) -> std::optional<VcsDocLine> {
        // The narrower test is used here, so a CONFLICT line falls through to `raw_line`.
        if (is_fatal_or_error(line)) return error_line(line);
        // Ids are cut only in lines with these openings; a 40-digit id in any other line stays
        // whole.
        if (starts_with_any(line, {"Reverting commit ", "Reverted commit "})) {
            return VcsDocLine::Raw{shorten_full_commit_ids(line)};
        }
        if (is_diffstat_summary_line(line)) return VcsDocLine::Raw{compact_diffstat_phrases(line)};
        return raw_line(line);
    });
}

std::optional<VcsDocument> GitCherryPickParser::parse(std::string_view text) const {
    return parse_git_lines(text, [](std::string_view line) -> std::optional<VcsDocLine> {
        // The cases match the merge parser's, and a line that neither test claims is kept as
        // written, not dropped.
        if (is_problem_line(line)) return error_line(line);
        if (auto merging = auto_merging_line(line)) return merging;
        return raw_line(line);
    });
}

std::optional<VcsDocument> GitBisectParser::parse(std::string_view text) const {
    return parse_git_lines(text, [](std::string_view line) -> std::optional<VcsDocLine> {
        // "Bisecting: " lines that quote no branch come back unchanged, and "fatal:" or "error:"
        // lines get no short form in this parser.
        if (starts_with_any(line, {"Bisecting: ", "We are now on branch "})) return bisect_branch_line(line);
        return raw_line(line);
    });
}

}  // namespace zantibrel::vcs_git
