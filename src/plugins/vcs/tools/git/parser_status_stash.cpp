// git status and stash parsers: the walk that turns status sections into document entries.
#include "plugins/vcs/tools/git/parser_status_stash.hpp"

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/utils/line_rules.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/plugin_support/text_helpers.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/shared/block_support/quoted_texts.hpp"
#include "plugins/vcs/tools/git/parser_diffstat.hpp"
#include "plugins/vcs/tools/git/parser_line_helpers.hpp"
#include "plugins/vcs/tools/git/parser_line_rules.hpp"
#include "plugins/vcs/tools/git/parsers.hpp"

namespace zantibrel::vcs_git {

namespace {

enum class StatusSection { None, Changes, Untracked, Ignored };

// The long form's labels and the letter each stands for, in every section.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kLabelLetters = {{
    {"modified:", "M"},
    {"new file:", "A"},
    {"deleted:", "D"},
    {"renamed:", "R"},
    {"copied:", "C"},
}};

std::optional<std::uint32_t> count_of(std::string_view text) {
    const std::optional<std::uint64_t> count = parse_unsigned_decimal(trim_unicode_space(text));
    if (!count || *count > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(*count);
}

// The short form's "## " line: the ahead or behind count, or the branch
// before its upstream; nothing for a branch without upstream. The counts git
// states after the upstream ("main...origin/main [ahead 2, behind 3]") stand
// with the branch and its upstream as written.
std::optional<VcsDocLine> short_branch_line(std::string_view rest) {
    for (const auto& [word, tag] : {std::pair<std::string_view, std::string_view>{"ahead ", "AHEAD:"},
                                    std::pair<std::string_view, std::string_view>{"behind ", "BEHIND:"}}) {
        if (!rest.starts_with(word)) continue;
        const std::optional<std::uint32_t> count = count_of(rest.substr(word.size()));
        if (!count) return std::nullopt;
        return VcsDocLine::Raw{std::string(tag) + std::to_string(*count)};
    }
    const std::size_t upstream = rest.find("...");
    if (upstream == std::string_view::npos) return std::nullopt;
    if (contains(rest.substr(upstream), " [")) return VcsDocLine::Branch{std::string(rest)};
    return VcsDocLine::Branch{std::string(rest.substr(0, upstream))};
}

// The kinds of conflict git lists under "Unmerged paths:", each with its
// file: the kind is what the reader must resolve, so it stays as git says it.
constexpr std::array<std::string_view, 7> kConflictKinds = {
    "both modified:", "both added:",    "both deleted:",    "added by us:",
    "added by them:", "deleted by us:", "deleted by them:",
};

std::optional<VcsDocLine> conflict_entry(std::string_view line) {
    for (const std::string_view kind : kConflictKinds) {
        if (!line.starts_with(kind)) continue;
        return VcsDocLine::StatusWord{std::string(kind.substr(0, kind.size() - 1)),
                                      std::string(trim_unicode_space(line.substr(kind.size())))};
    }
    return std::nullopt;
}

// The headers of the sections git status lists its entries under: the
// letters of untracked and ignored entries stand for their section's
// header; a change's letter says nothing of whether it is staged, so the
// headers of the sections of changes stand as written.
std::optional<StatusSection> section_header(std::string_view line) {
    if (line == "Ignored files:") return StatusSection::Ignored;
    if (line == "Untracked files:") return StatusSection::Untracked;
    if (line == "Changes not staged for commit:" || line == "Changes to be committed:" || line == "Unmerged paths:") {
        return StatusSection::Changes;
    }
    return std::nullopt;
}

std::optional<VcsDocLine> labelled_entry(std::string_view line) {
    for (const auto& [label, letter] : kLabelLetters) {
        if (!line.starts_with(label)) continue;
        return VcsDocLine::StatusPath{std::string(letter), std::string(trim_unicode_space(line.substr(label.size())))};
    }
    return std::nullopt;
}

// A short-status entry; a line in git's short form keeps its path even where
// the path has no slash and no known ending ("?? notes", "M  main.c").
std::optional<VcsDocLine> short_entry(std::string_view line) {
    std::optional<ShortStatusEntry> entry = parse_short_status_line(line);
    if (!entry) entry = parse_short_status_form(line);
    if (!entry) return std::nullopt;
    return VcsDocLine::StatusPath{std::move(entry->letter), std::move(entry->path)};
}

class GitStatusWalk {
public:
    // `raw` is the line with its indentation: git indents a section's
    // entries, and the first line it does not indent ends the section.
    std::optional<VcsDocLine> read(std::string_view raw, std::string_view line) {
        if (!raw.starts_with('\t') && !raw.starts_with(' ')) section_ = StatusSection::None;
        if (line.starts_with("On branch ")) return VcsDocLine::Branch{std::string(trim_unicode_space(line.substr(10)))};
        if (line.starts_with("## ")) {
            if (std::optional<VcsDocLine> branch = short_branch_line(line.substr(3))) return branch;
            return VcsDocLine::Text{std::string(line)};
        }
        if (const auto header = section_header(line)) {
            section_ = *header;
            if (section_ != StatusSection::Changes) return std::nullopt;
            return VcsDocLine::Text{std::string(line)};
        }
        if (auto entry = conflict_entry(line)) return entry;
        if (auto entry = labelled_entry(line)) return entry;
        if (section_ == StatusSection::Ignored) return VcsDocLine::StatusPath{"I", std::string(line)};
        if (section_ == StatusSection::Untracked) return VcsDocLine::StatusPath{"?", std::string(line)};
        if (auto entry = short_entry(line)) return entry;
        // Any other line stands as written: the state of a merge, a rebase
        // or the upstream, the verdict ("nothing to commit, working tree
        // clean"), a line of another tool.
        return VcsDocLine::Text{std::string(line)};
    }

private:
    StatusSection section_ = StatusSection::None;
};

// A stash list entry ("stash@{0}: WIP on main: 1234567 subject", "stash@{1}:
// On main: message") with its subject or message quoted: it is the user's.
// None for any other line.
std::optional<VcsDocLine> stash_list_entry(std::string_view line) {
    static const Regex kEntry(R"(^(stash@\{\d+\}: (?:WIP on|On) [^:]*: (?:[0-9a-f]{7,} )?)(.+)$)");
    const std::optional<RegexMatch> match = kEntry.find(line);
    if (!match) return std::nullopt;
    return VcsDocLine::Raw{std::string(*match->groups[1]) + quoted_text(*match->groups[2])};
}

// The stash's own lines; the others, as they were split, gathered in one
// text for the status parser.
class GitStashWalk {
public:
    void read(std::string_view content) {
        const std::string_view line = trim_unicode_space(content);
        if (line.empty() || echoed_.takes(line)) return;
        if (std::optional<VcsDocLine> entry = stash_list_entry(line)) {
            lines_.push_back(std::move(*entry));
        } else if (line.starts_with("Saved working directory and index state")) {
            lines_.push_back(VcsDocLine::Message{std::string(line)});
        } else if (contains(line, "|") && line.find_first_of("+-") != std::string_view::npos) {
            lines_.push_back(raw_line(line));
        } else if (is_diffstat_summary_line(line)) {
            lines_.push_back(VcsDocLine::Raw{compact_diffstat_phrases(line)});
        } else {
            (remainder_ += content) += '\n';
        }
    }

    std::vector<VcsDocLine> finish() && {
        if (std::optional<VcsDocument> status = kGitStatusParser.parse(remainder_)) {
            lines_.insert(lines_.end(), std::make_move_iterator(status->lines.begin()),
                          std::make_move_iterator(status->lines.end()));
        }
        return std::move(lines_);
    }

private:
    EchoedCommandLine echoed_{kGitCommandEcho};
    std::vector<VcsDocLine> lines_;
    std::string remainder_;
};

}  // namespace

std::optional<VcsDocument> GitStatusParser::parse(std::string_view text) const {
    GitStatusWalk walk;
    return parse_git_lines(text, [&](std::string_view raw, std::string_view line) { return walk.read(raw, line); });
}

std::optional<VcsDocument> GitStashParser::parse(std::string_view text) const {
    GitStashWalk walk;
    for_each_line_piece(text, [&](const LinePiece& piece) { walk.read(piece.content); });
    return to_doc_if_any(std::move(walk).finish());
}

}  // namespace zantibrel::vcs_git
