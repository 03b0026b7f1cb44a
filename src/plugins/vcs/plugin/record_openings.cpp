// The tool whose own record (log, status, merge, annotate) opens a text, by its first lines.
#include "plugins/vcs/plugin/record_openings.hpp"

#include <array>
#include <optional>

#include "base/utils/byte_search.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/recognition/recogniser_lines.hpp"
#include "plugins/plugin_support/text_helpers.hpp"

namespace zantibrel {

namespace {

// The first two non-blank lines of a text, without their carriage returns,
// the first line's two leading words, which several tests read, and the
// whole text for the tests that look further.
struct OpeningLines {
    std::string_view text;
    std::string_view first;
    std::string_view second;
    LeadingWords<2> first_words;
};

OpeningLines opening_lines(std::string_view text) {
    OpeningLines lines{text, {}, {}, {}};
    bool have_first = false;
    any_line(text, [&](std::string_view raw) {
        const std::string_view line = without_trailing_carriage_returns(raw);
        if (is_blank(line)) return false;
        if (have_first) {
            lines.second = line;
            return true;
        }
        lines.first = line;
        have_first = true;
        return false;
    });
    lines.first_words = leading_words<2>(lines.first);
    return lines;
}

bool is_hash(std::string_view word, std::size_t min_length) { return word.size() >= min_length && is_ascii_hex(word); }

// A section of git status: its heading over a hint or a tab-indented entry.
bool opens_git_status_section(const OpeningLines& lines) {
    return starts_with_any(
               lines.first,
               {"Changes to be committed:", "Changes not staged for commit:", "Untracked files:", "Unmerged paths:"}) &&
           (lines.second.starts_with('\t') || trim_start_unicode_space(lines.second).starts_with("(use \"git "));
}

// git log ("commit 1a2b3c4" over its author), git status ("On branch main"
// over what the branch holds, each later section, and the closing advice)
// and git merge ("Auto-merging a.c" over the next file or the conflict).
bool opens_git_record(const OpeningLines& lines) {
    const LeadingWords<2>& words = lines.first_words;
    if (words.count == 2 && words.words[0] == "commit" && is_hash(words.words[1], 7)) {
        return starts_with_any(lines.second, {"Author: ", "Merge: "});
    }
    if (starts_with_any(lines.first, {"On branch ", "HEAD detached at ", "HEAD detached from "})) {
        return starts_with_any(lines.second, {"Your branch ", "Changes to be committed:",
                                              "Changes not staged for commit:", "Untracked files:", "nothing to commit",
                                              "You have unmerged paths.", "All conflicts fixed", "No commits yet"});
    }
    if (starts_with_any(lines.first, {"no changes added to commit (use \"git ",
                                      "nothing added to commit but untracked files present (use \"git "})) {
        return lines.second.empty();
    }
    if (opens_git_status_section(lines)) return true;
    return lines.first.starts_with("Auto-merging ") &&
           starts_with_any(lines.second, {"Auto-merging ", "CONFLICT (", "Merge made by "});
}

// "changeset:   4:24f0f6ee512b", the first field of every hg log record.
bool opens_hg_record(const OpeningLines& lines) {
    const LeadingWords<2>& words = lines.first_words;
    if (words.count < 2 || words.words[0] != "changeset:") return false;
    const std::string_view id = words.words[1];
    const std::size_t colon = id.find(':');
    return colon != std::string_view::npos && is_ascii_digits(id.substr(0, colon)) && is_hash(id.substr(colon + 1), 12);
}

bool is_rule_of_dashes(std::string_view line, std::size_t min_length) {
    return line.size() >= min_length && line.find_first_not_of('-') == std::string_view::npos;
}

// A bzr log record: a rule of dashes over "revno: 3".
bool opens_bzr_record(const OpeningLines& lines) {
    return is_rule_of_dashes(trim_start_unicode_space(lines.first), 60) &&
           trim_start_unicode_space(lines.second).starts_with("revno: ");
}

// A cvs log or rlog record: "RCS file: /repo/a.c,v".
bool opens_cvs_record(const OpeningLines& lines) {
    return lines.first.starts_with("RCS file: ") && lines.first.ends_with(",v");
}

// A fossil timeline day: "=== 2024-01-05 ===".
bool opens_fossil_record(const OpeningLines& lines) {
    const std::string_view line = lines.first;
    return line.size() == 18 && line.starts_with("=== ") && line.ends_with(" ===") && is_iso_date(line.substr(4, 10));
}

bool is_darcs_patch_header(const LeadingWords<2>& words) {
    return words.count == 2 && words.words[0] == "patch" && is_hash(words.words[1], 40);
}

// "12:" before the rest of a darcs annotate line, which follows.
std::optional<std::string_view> after_line_number(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || !is_ascii_digits(line.substr(0, colon))) return std::nullopt;
    return line.substr(colon + 1);
}

// An annotated line of darcs: its number, the author and "#" with the patch
// number where the line changed, then "|" and the line itself.
bool is_darcs_annotate_row(std::string_view line) {
    const auto rest = after_line_number(line);
    if (!rest) return false;
    const LeadingWords<3> words = leading_words<3>(*rest);
    if (words.count >= 1 && words.words[0] == "|") return true;
    return words.count == 3 && words.words[1].starts_with('#') && is_ascii_digits(words.words[1].substr(1)) &&
           words.words[2] == "|";
}

// darcs log ("patch <hash>" over its author), the patch legend of darcs
// annotate ("1: patch <hash>") with the notice that may precede it, and
// annotated lines.
bool opens_darcs_record(const OpeningLines& lines) {
    if (is_darcs_patch_header(lines.first_words)) return lines.second.starts_with("Author: ");
    if (const auto rest = after_line_number(lines.first);
        rest && is_darcs_patch_header(leading_words<2>(trim_unicode_space(*rest)))) {
        return true;
    }
    return lines.first.starts_with("Creating a patch index") || is_darcs_annotate_row(lines.first);
}

// "r5 | alice | 2024-01-02 10:00:00 +0000 (Tue, 02 Jan 2024) | 1 line".
bool is_svn_log_header(std::string_view line) {
    const LeadingWords<2> words = leading_words<2>(line);
    return words.count == 2 && words.words[0].size() > 1 && words.words[0][0] == 'r' &&
           is_ascii_digits(words.words[0].substr(1)) && words.words[1] == "|" &&
           ends_with_any(line, {" line", " lines"});
}

// svn log's rule of 72 dashes with a record header on the next line, or
// ending the text, as after the log's last message.
bool holds_svn_record(const OpeningLines& lines) {
    static constexpr std::string_view kRule =
        "------------------------------------------------------------------------";
    const std::string_view text = lines.text;
    for (std::size_t hit = find_bytes(text, kRule); hit != std::string_view::npos;) {
        const LineCut rule = *next_line_crlf_or_lf(text, hit);
        if ((hit == 0 || text[hit - 1] == '\n') && without_trailing_carriage_returns(rule.line) == kRule) {
            const auto header = next_line_crlf_or_lf(text, rule.next);
            if (!header || is_svn_log_header(without_trailing_carriage_returns(header->line))) return true;
        }
        hit = find_bytes(text, kRule, rule.next);
    }
    return false;
}

struct RecordOpening {
    VcsKind kind;
    bool (*opens)(const OpeningLines&);
};

constexpr std::array<RecordOpening, 7> kRecordOpenings = {{
    {VcsKind::Git, opens_git_record},
    {VcsKind::Hg, opens_hg_record},
    {VcsKind::Cvs, opens_cvs_record},
    {VcsKind::Bzr, opens_bzr_record},
    {VcsKind::Fossil, opens_fossil_record},
    {VcsKind::Darcs, opens_darcs_record},
    {VcsKind::Svn, holds_svn_record},
}};

}  // namespace

VcsKind vcs_kind_of_opening_record(std::string_view text) {
    const OpeningLines lines = opening_lines(text);
    if (lines.first.empty()) return VcsKind::Unknown;
    for (const RecordOpening& opening : kRecordOpenings) {
        if (opening.opens(lines)) return opening.kind;
    }
    return VcsKind::Unknown;
}

}  // namespace zantibrel
