// The hg parsers of diff, status, commit, update, merge and shelve.
#include "plugins/vcs/tools/hg/parser_working_copy.hpp"

#include <string>
#include <utility>
#include <vector>

#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/shared/document/vcs_path_token.hpp"
#include "plugins/vcs/tools/hg/parser_line_helpers.hpp"
#include "plugins/vcs/tools/hg/parser_line_walk.hpp"

namespace zantibrel::vcs_hg {

namespace {

void append_path(std::vector<VcsDocLine>& lines, std::string_view path) {
    lines.emplace_back(VcsDocLine::StatusPath{"", std::string(path)});
}

// A path line as a path, any other line as text.
void append_path_or_raw(std::vector<VcsDocLine>& lines, std::string_view line) {
    if (looks_like_vcs_path(line)) return append_path(lines, line);
    append_raw(lines, std::string(line));
}

// The revision a line names after `prefix`, without its final dots; none when
// the line does not begin so or names nothing.
std::optional<std::string_view> revision_after(std::string_view line, std::string_view prefix) {
    const auto rest = rest_after(line, prefix);
    if (!rest) return std::nullopt;
    const std::string_view revision = without_trailing_dots(*rest);
    if (revision.empty()) return std::nullopt;
    return revision;
}

// Whether an update summary took the line.
bool appended_update_summary(std::vector<VcsDocLine>& lines, std::string_view line) {
    auto summary = compact_hg_update_summary_line(line);
    if (!summary) return false;
    append_raw(lines, std::move(*summary));
    return true;
}

// A plain diff's file header, "diff -r a -r b path": none when its last word
// is no path, and the header then says nothing the lines after it do not.
std::optional<std::string> plain_diff_header(std::string_view line) {
    const std::vector<std::string_view> words = split_unicode_space(line);
    const std::string_view path = words.back();
    if (!looks_like_vcs_path(path)) return std::nullopt;
    const std::vector<std::string_view> revisions = collect_hg_revision_args(words);
    std::string header = "DIFF://" + std::string(path);
    if (!revisions.empty()) header += " (" + join_with(revisions, " ") + ")";
    return header;
}

// A git-style diff's file header, "diff --git a/path b/path", as the path
// (`rest` follows "diff --git " and starts with its first word); none when
// that word is no path.
std::optional<std::string> git_diff_header(std::string_view rest) {
    std::string_view path = text_before_space(rest);
    if (path.starts_with("a/")) path.remove_prefix(2);
    if (!looks_like_vcs_path(path)) return std::nullopt;
    return "DIFF://" + std::string(path);
}

bool is_status_echo(std::string_view line) {
    return equals_ignoring_ascii_case(line, "hg st") || starts_with_ignoring_ascii_case(line, "hg st ") ||
           starts_with_ignoring_ascii_case(line, "hg status");
}

}  // namespace

std::optional<VcsDocument> HgDiffParser::parse(std::string_view text) const {
    const auto rules = [](const HgLine& line, std::vector<VcsDocLine>& lines) {
        if (line.hunk_line) return append_raw(lines, std::string(line.raw));
        // A line of blanks is kept only where it is a hunk's empty context line.
        if (line.text.empty() && !line.raw.starts_with(' ')) return;
        if (line.text.starts_with("diff -r ")) {
            // A header whose last word is no path stays as written.
            auto header = plain_diff_header(line.text);
            return append_raw(lines, header ? std::move(*header) : std::string(line.text));
        }
        if (const auto rest = rest_after(line.text, "diff --git ")) {
            if (auto header = git_diff_header(*rest)) return append_raw(lines, std::move(*header));
        }
        if (parse_generic_patch_or_stat_line(line.raw, line.text, lines)) return;
        append_path_or_raw(lines, line.text);
    };
    return parse_hg_lines(text, "", rules, HgBlankLines::hand_on);
}

std::optional<VcsDocument> HgStatusParser::parse(std::string_view text) const {
    bool first = true;
    return parse_hg_lines(text, "", [&](const HgLine& line, std::vector<VcsDocLine>& lines) {
        if (std::exchange(first, false) && is_status_echo(line.text)) return;
        if (auto status = parse_simple_status_path(line.text)) {
            lines.emplace_back(std::move(*status));
            return;
        }
        append_path_or_raw(lines, line.text);
    });
}

std::optional<VcsDocument> HgCommitParser::parse(std::string_view text) const {
    bool in_file_list = false;
    return parse_hg_lines(text, "commit", [&](const HgLine& line, std::vector<VcsDocLine>& lines) {
        if (equals_ignoring_ascii_case(line.text, "committing files:")) {
            in_file_list = true;
            return append_raw(lines, std::string(line.text));
        }
        if (const auto changeset = rest_after(line.text, "committed changeset ")) {
            lines.emplace_back(VcsDocLine::Changeset{std::string(*changeset)});
            in_file_list = false;
            return;
        }
        // A file list holds only paths; elsewhere a path line must look like one.
        if (in_file_list) return append_path_or_raw(lines, line.text);
        if (is_vcs_path_line(line.text, kHgMaxPathLine)) return append_path(lines, line.text);
        append_raw(lines, std::string(line.text));
    });
}

std::optional<VcsDocument> HgUpdateParser::parse(std::string_view text) const {
    return parse_hg_lines(text, "update", [](const HgLine& line, std::vector<VcsDocLine>& lines) {
        if (const auto revision = revision_after(line.text, "updating to changeset ")) {
            return append_raw(lines, "update " + std::string(*revision));
        }
        if (appended_update_summary(lines, line.text)) return;
        if (const auto revision = revision_after(line.text, "working directory now at ")) {
            return append_raw(lines, "wd " + std::string(*revision));
        }
        append_raw(lines, std::string(line.text));
    });
}

std::optional<VcsDocument> HgMergeParser::parse(std::string_view text) const {
    return parse_hg_lines(text, "merge", [](const HgLine& line, std::vector<VcsDocLine>& lines) {
        if (const auto revision = revision_after(line.text, "merging with ")) {
            return append_raw(lines, "merge " + std::string(*revision));
        }
        if (const auto file = rest_after(line.text, "Auto-merging ")) {
            return append_raw(lines, "Auto-merging " + std::string(*file));
        }
        if (appended_update_summary(lines, line.text)) return;
        append_path_or_raw(lines, line.text);
    });
}

std::optional<VcsDocument> HgShelveParser::parse(std::string_view text) const {
    return parse_hg_lines(text, "shelve", [](const HgLine& line, std::vector<VcsDocLine>& lines) {
        if (const auto name = rest_after(line.text, "shelved as "))
            return append_raw(lines, "shelved: " + std::string(*name));
        append_path_or_raw(lines, line.text);
    });
}

}  // namespace zantibrel::vcs_hg
