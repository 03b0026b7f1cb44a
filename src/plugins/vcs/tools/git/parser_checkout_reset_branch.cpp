// The git checkout, switch, restore, reset and branch command parsers.
#include "plugins/vcs/tools/git/parser_checkout_reset_branch.hpp"

#include <string>

#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/tools/git/parser_line_helpers.hpp"
#include "plugins/vcs/tools/git/parser_line_rules.hpp"

namespace zantibrel::vcs_git {

namespace {

// Turns the output of five git commands into document lines by handing parse_git_lines a rule that
// maps one line to one entry. Checkout and switch share parse_head_move and differ only in the
// hints argument they pass; restore, reset and branch each bring their own rule. The rules match
// case-sensitive openings and remember nothing between lines. Each ends in a default that keeps
// the line, so no rule here drops one by itself.
std::string_view without_one_trailing_quote(std::string_view text) {
    if (text.ends_with('\'')) text.remove_suffix(1);
    return text;
}

// How checkout and switch differ: whether hints are counted or read.
std::optional<VcsDocument> parse_head_move(std::string_view text, GitHints hints) {
    const auto rule = [](std::string_view line) -> std::optional<VcsDocLine> {
        constexpr std::string_view kSwitched = "Switched to branch '";
        constexpr std::string_view kSwitchedNew = "Switched to a new branch '";
        constexpr std::string_view kPrevious = "Previous HEAD position was ";
        if (line.starts_with(kSwitched)) {
            // After the opening, "Switched to branch 'main'" leaves "main'", and cutting one quote
            // gives "main". No more than one is cut, so a branch name that itself ends in a quote
            // keeps it.
            return VcsDocLine::Branch{std::string(without_one_trailing_quote(line.substr(kSwitched.size())))};
        }
        if (line.starts_with(kSwitchedNew)) {
            return VcsDocLine::Branch{
                std::string("*").append(without_one_trailing_quote(line.substr(kSwitchedNew.size())))};
        }
        if (line.starts_with(kPrevious)) {
            // The id alone is kept: "Previous HEAD position was 1a2b3c4 Fix typo" gives
            // "BR:prev@1a2b3c4", without the commit's subject.
            return VcsDocLine::Raw{std::string("BR:prev@").append(before_first_blank(line.substr(kPrevious.size())))};
        }
        return raw_line(line);
    };
    return parse_git_lines(text, rule, hints);
}

}  // namespace

std::optional<VcsDocument> GitCheckoutParser::parse(std::string_view text) const {
    return parse_head_move(text, GitHints::Counted);
}

std::optional<VcsDocument> GitSwitchParser::parse(std::string_view text) const {
    return parse_head_move(text, GitHints::Read);
}

std::optional<VcsDocument> GitRestoreParser::parse(std::string_view text) const {
    return parse_git_lines(text, [](std::string_view line) -> std::optional<VcsDocLine> {
        // Both openings stop before the blank that follows them, so that blank is handed to
        // labelled_raw_line along with the path.
        constexpr std::string_view kRestored = "Restored path:";
        constexpr std::string_view kDiscarded = "Discarded changes in";
        if (line.starts_with(kRestored)) return labelled_raw_line("Restored: ", line.substr(kRestored.size()));
        if (line.starts_with(kDiscarded)) return labelled_raw_line("Discarded: ", line.substr(kDiscarded.size()));
        return VcsDocLine::Text{std::string(line)};
    });
}

std::optional<VcsDocument> GitResetParser::parse(std::string_view text) const {
    // "Unstaged changes after reset:" heads the entries it speaks of: it stays.
    return parse_git_lines(text, [](std::string_view line) -> std::optional<VcsDocLine> {
        constexpr std::string_view kCommit = "Commit '";
        if (line.starts_with(kCommit)) {
            const std::string_view rest = line.substr(kCommit.size());
            // The id ends at the next quote. Without one, find gives npos and substr takes the
            // whole rest of the line.
            return VcsDocLine::Changeset{std::string(rest.substr(0, rest.find('\'')))};
        }
        if (std::optional<ShortStatusEntry> entry = parse_short_status_line(line)) {
            return VcsDocLine::StatusPath{std::move(entry->letter), std::move(entry->path)};
        }
        return VcsDocLine::Text{std::string(line)};
    });
}

std::optional<VcsDocument> GitBranchParser::parse(std::string_view text) const {
    return parse_git_lines(text, [](std::string_view line) -> std::optional<VcsDocLine> {
        // The marker is cut off and given back as the label, so the helper gets the rest of the
        // line without it.
        if (line.starts_with("* ")) return labelled_raw_line("* ", line.substr(2));
        return raw_line(line);
    });
}

}  // namespace zantibrel::vcs_git
