// The hg parsers of copy, move, purge and the reporting commands (paths, config, verify, identify, …).
#include "plugins/vcs/tools/hg/parser_other.hpp"

#include <string>
#include <utility>
#include <vector>

#include "base/utils/text_search.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/shared/block_support/problem_lines.hpp"
#include "plugins/vcs/shared/document/inline_whitespace.hpp"
#include "plugins/vcs/shared/document/vcs_path_token.hpp"
#include "plugins/vcs/tools/hg/parser_line_helpers.hpp"
#include "plugins/vcs/tools/hg/parser_line_walk.hpp"

namespace zantibrel::vcs_hg {

namespace {

// "{verb} {from} -> {to}" of a line "{doing} {from} to {to}"; the line as
// written when it names no target.
std::string compact_transfer_line(std::string_view line, std::string_view doing, std::string_view verb) {
    if (line.starts_with(doing)) {
        // The first " to " divides the paths: "copying a.txt to b.txt" becomes "copy a.txt ->
        // b.txt". Any later " to " belongs to the target.
        if (const auto sides = split_at_first(line.substr(doing.size()), " to ")) {
            return std::string(verb) + ' ' + std::string(sides->first) + " -> " + std::string(sides->second);
        }
    }
    return std::string(line);
}

// "{key}={value}" of a line split at its first `separator`; none when the
// key is empty, or the value is and `value_required`.
std::optional<std::string> key_value_line(std::string_view line, char separator, bool value_required) {
    // The one-character view points at the parameter, which lives until the return; the two sides
    // point into the line instead.
    const auto sides = split_at_first(line, std::string_view(&separator, 1));
    // An empty value passes only when the caller allows it: "editor =" gives "editor=" for config
    // and none for paths.
    if (!sides || sides->first.empty() || (value_required && sides->second.empty())) return std::nullopt;
    return std::string(sides->first) + '=' + std::string(sides->second);
}

// What the walk keeps of a line that no rule of its parser took.
void append_collapsed(std::vector<VcsDocLine>& lines, std::string_view line) {
    append_raw(lines, collapse_inline_whitespace(line));
}

constexpr std::string_view kVerifyProgressLines = "hg verify progress";

// A line a verification prints while it runs and that reports no finding.
bool is_verify_progress(std::string_view line) {
    // A line that opens like progress but reads as a problem is no progress, so it can't be folded
    // into the count.
    return starts_with_any(line, {"checking ", "crosschecking "}) && !is_vcs_problem_line(line);
}

}  // namespace

std::optional<VcsDocument> HgCopyParser::parse(std::string_view text) const {
    return parse_hg_lines(text, "copy", [](const HgLine& line, std::vector<VcsDocLine>& lines) {
        // The trailing blank in "copying " keeps the verb a whole word and leaves the source path
        // to start right after it.
        append_raw(lines, compact_transfer_line(line.text, "copying ", "copy"));
    });
}

std::optional<VcsDocument> HgMoveParser::parse(std::string_view text) const {
    return parse_hg_lines(text, "move", [](const HgLine& line, std::vector<VcsDocLine>& lines) {
        append_raw(lines, compact_transfer_line(line.text, "moving ", "move"));
    });
}

std::optional<VcsDocument> HgPurgeParser::parse(std::string_view text) const {
    return parse_hg_lines(text, "purge", [](const HgLine& line, std::vector<VcsDocLine>& lines) {
        const auto path = rest_after(line.text, "removed:");
        // Text after "removed:" that doesn't look like a path must not become a deleted file; such
        // a line is kept as written.
        if (path && !path->empty() && looks_like_vcs_path(*path)) {
            lines.emplace_back(VcsDocLine::StatusPath{"D", std::string(*path)});
            return;
        }
        append_raw(lines, std::string(line.text));
    });
}

std::optional<VcsDocument> HgPathsParser::parse(std::string_view text) const {
    return parse_hg_lines(text, "paths", [](const HgLine& line, std::vector<VcsDocLine>& lines) {
        // A name without a location is no pair, so "default =" is kept as text, while "default =
        // /srv/repo" becomes "default=/srv/repo".
        if (auto path = key_value_line(line.text, '=', true)) return append_raw(lines, std::move(*path));
        append_collapsed(lines, line.text);
    });
}

std::optional<VcsDocument> HgConfigParser::parse(std::string_view text) const {
    return parse_hg_lines(text, "config", [](const HgLine& line, std::vector<VcsDocLine>& lines) {
        // Section headers are taken first, because one that contains "=" would otherwise be split
        // as a setting.
        if (line.text.starts_with('[')) return append_raw(lines, std::string(line.text));
        if (auto setting = key_value_line(line.text, '=', false)) return append_raw(lines, std::move(*setting));
        append_collapsed(lines, line.text);
    });
}

std::optional<VcsDocument> HgVerifyParser::parse(std::string_view text) const {
    // The summary stands for the check's progress only when nothing but
    // progress came beside it: the progress is then counted where it stood,
    // and a finding printed next to it is kept with every line.
    std::optional<std::string_view> verified;
    // Lines can only clear this flag, never set it again, so one finding anywhere in the output
    // keeps the full listing.
    bool only_progress = true;
    auto doc = parse_hg_lines(text, "verify", [&](const HgLine& line, std::vector<VcsDocLine>& lines) {
        if (const auto rest = rest_after(line.text, "verified ")) {
            verified = *rest;
            // The summary is tested too: if it reads as a problem itself, nothing is folded.
            only_progress = only_progress && !is_vcs_problem_line(line.text);
            // The text must keep the "verified " opening, by which the second pass below tells the
            // summary from progress.
            return append_raw(lines, "verified " + std::string(*rest));
        }
        // Any line not known as progress counts as a finding, so unfamiliar output is kept, not
        // hidden.
        only_progress = only_progress && is_verify_progress(line.text);
        append_raw(lines, std::string(line.text));
    });
    // Past this point a summary was seen, so at least one line was collected and doc can be
    // dereferenced below.
    if (!verified || !only_progress) return doc;
    std::vector<VcsDocLine> counted;
    // Second pass: "checking files", "checking manifests" and "verified 3 changesets" end as a
    // count of the two progress lines followed by the summary. The rule above appends raw lines
    // only, so the pointer test drops nothing.
    for (VcsDocLine& line : doc->lines) {
        auto* raw = std::get_if<VcsDocLine::Raw>(&line.kind);
        if (raw && raw->text.starts_with("verified ")) {
            counted.push_back(std::move(line));
        } else if (raw) {
            leave_out(counted, kVerifyProgressLines, raw->text);
        }
    }
    return VcsDocument{std::move(counted)};
}

std::optional<VcsDocument> HgIdentifyParser::parse(std::string_view text) const {
    return parse_hg_lines(text, "identify", [](const HgLine& line, std::vector<VcsDocLine>& lines) {
        // Only the walk changes anything here: it trims the ends and drops blank lines and the
        // echoed command.
        append_raw(lines, std::string(line.text));
    });
}

std::optional<VcsDocument> HgArchiveParser::parse(std::string_view text) const {
    return parse_hg_lines(text, "archive", [](const HgLine& line, std::vector<VcsDocLine>& lines) {
        // The value follows the colon directly: "archive created: out.zip" becomes
        // "archive:out.zip".
        if (const auto file = rest_after(line.text, "archive created:"))
            return append_raw(lines, "archive:" + std::string(*file));
        if (const auto files = rest_after(line.text, "files:"))
            return append_raw(lines, "files:" + std::string(*files));
        if (const auto size = rest_after(line.text, "size:"))
            return append_raw(lines, "size:" + collapse_inline_whitespace(*size));
        append_raw(lines, std::string(line.text));
    });
}

std::optional<VcsDocument> HgSummarizeParser::parse(std::string_view text) const {
    return parse_hg_lines(text, "summarize", [](const HgLine& line, std::vector<VcsDocLine>& lines) {
        // Branch and parent come before the general field rule, which would also match their colon
        // and write "Branch=default". The match heeds case, so "branch: default" does go there and
        // gives "branch=default".
        if (const auto branch = rest_after(line.text, "Branch:"))
            return append_raw(lines, "BR:" + std::string(*branch));
        if (const auto parent = rest_after(line.text, "Parent:")) {
            return append_raw(lines, "parent:" + collapse_inline_whitespace(*parent));
        }
        // Only the first colon divides, so "parent: 3:1a2b tip" gives "parent=3:1a2b tip". A field
        // without a value keeps its key, as in "update=".
        if (const auto field = split_at_first(line.text, ":"); field && !field->first.empty()) {
            return append_raw(lines, std::string(field->first) + '=' + collapse_inline_whitespace(field->second));
        }
        append_collapsed(lines, line.text);
    });
}

std::optional<VcsDocument> HgTransplantParser::parse(std::string_view text) const {
    return parse_hg_lines(text, "transplant", [](const HgLine& line, std::vector<VcsDocLine>& lines) {
        if (const auto rest = rest_after(line.text, "transplanting ")) {
            // Only the part before the first colon is kept: "transplanting 3:1a2b" becomes
            // "transplant 3". A revision without a colon leaves the whole line as written.
            if (const auto revision = split_at_first(*rest, ":")) {
                return append_raw(lines, "transplant " + std::string(revision->first));
            }
        }
        // The closing report differs from other lines only in having its inline white space
        // collapsed.
        if (line.text.starts_with("transplanted ")) return append_collapsed(lines, line.text);
        append_raw(lines, std::string(line.text));
    });
}

}  // namespace zantibrel::vcs_hg
