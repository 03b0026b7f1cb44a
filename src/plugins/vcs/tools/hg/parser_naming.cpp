// The hg parsers of rollback, backout, tag, bookmarks, branches and phase.
#include "plugins/vcs/tools/hg/parser_naming.hpp"

#include <string>
#include <utility>
#include <vector>

#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/document/inline_whitespace.hpp"
#include "plugins/vcs/tools/hg/parser_line_helpers.hpp"
#include "plugins/vcs/tools/hg/parser_line_walk.hpp"

namespace zantibrel::vcs_hg {

namespace {

// Rewrites the text output of six hg commands as short document lines. Each parse gives
// parse_hg_lines its subcommand and a lambda; the walk drops blank lines and a command echoed at
// the top, then calls the lambda for the lines that remain, in order. A line that fits no short
// form stays as text, either as written or with its inline white space collapsed. The parser
// objects hold no state: rollback and backout keep a flag local to the call, so what they make of
// a line can depend on the lines before it.
constexpr std::string_view kRollbackNoteLines = "hg rollback note";

// "tag 'v1.0' created" as "tag: v1.0 created"; none without a closed, named quote.
std::optional<std::string> compact_tag_line(std::string_view line) {
    constexpr std::string_view kOpening = "tag '";
    if (!line.starts_with(kOpening)) return std::nullopt;
    // The first quote after the opening ends the name, so "tag 'v1.0' created" splits into "v1.0"
    // and "created".
    const auto quoted = split_at_first(line.substr(kOpening.size()), "'");
    if (!quoted || quoted->first.empty()) return std::nullopt;
    std::string out = "tag: " + std::string(quoted->first);
    // Without a remark no blank is added: "tag 'v1.0'" becomes "tag: v1.0".
    if (!quoted->second.empty()) (out += ' ') += quoted->second;
    return out;
}

// "3:1a2b (draft)" as "3:1a2b draft": the phase is the last parenthesised
// word of the line.
std::optional<std::string> compact_phase_line(std::string_view line) {
    if (!line.ends_with(')')) return std::nullopt;
    const std::string_view inner = line.substr(0, line.size() - 1);
    // The search runs from the end, so an earlier group stays with the revision: "3:1a2b (x)
    // (draft)" gives "3:1a2b (x) draft". The blank before the parenthesis is required.
    const std::size_t open = inner.rfind(" (");
    if (open == std::string_view::npos) return std::nullopt;
    const std::string_view revision = trim_unicode_space(inner.substr(0, open));
    const std::string_view phase = trim_unicode_space(inner.substr(open + 2));
    if (revision.empty() || phase.empty()) return std::nullopt;
    return std::string(revision) + ' ' + std::string(phase);
}

}  // namespace

std::optional<VcsDocument> HgRollbackParser::parse(std::string_view text) const {
    bool target_reported = false;
    return parse_hg_lines(text, "rollback", [&](const HgLine& line, std::vector<VcsDocLine>& lines) {
        if (const auto rest = rest_after(line.text, "rolling back to ")) {
            // "rolling back to 1a2b." gives "rollback 1a2b". A target of dots alone is empty: the
            // line is then kept as written and the flag stays unset, so a later completion still
            // yields "rollback".
            if (const std::string_view target = without_trailing_dots(*rest); !target.empty()) {
                target_reported = true;
                return append_raw(lines, "rollback " + std::string(target));
            }
        }
        if (equals_ignoring_ascii_case(line.text, "rollback completed")) {
            // After its target the completion says nothing more: counted.
            if (target_reported) return leave_out(lines, kRollbackNoteLines, line.text);
            return append_raw(lines, "rollback");
        }
        append_raw(lines, std::string(line.text));
    });
}

std::optional<VcsDocument> HgBackoutParser::parse(std::string_view text) const {
    // Set by a changeset line and cleared by the summary that follows, so one changeset takes at
    // most one summary as its message.
    bool in_record = false;
    return parse_hg_lines(text, "backout", [&](const HgLine& line, std::vector<VcsDocLine>& lines) {
        // The walk has trimmed the line, so a field without a value ends at its colon and would
        // miss the "changeset: " test below. It stays as text but still opens the record.
        if (equals_ignoring_ascii_case(line.text, "changeset:")) {
            in_record = true;
            return append_raw(lines, std::string(line.text));
        }
        if (const auto target = rest_after(line.text, "backing out changeset ")) {
            return append_raw(lines, "backout target: " + std::string(*target));
        }
        if (line.text.starts_with("changeset: ")) {
            in_record = true;
            // The dereference needs no check: the line begins with "changeset: ", so rest_after
            // finds the shorter prefix.
            lines.emplace_back(VcsDocLine::Changeset{std::string(*rest_after(line.text, "changeset:"))});
            return;
        }
        // A summary outside a record falls through and is kept as written.
        if (in_record && line.text.starts_with("summary: ")) {
            in_record = false;
            lines.emplace_back(VcsDocLine::Message{std::string(*rest_after(line.text, "summary:"))});
            return;
        }
        // Both wordings shrink to the same two words; a revision named after "backed out changeset
        // " is dropped.
        if (equals_ignoring_ascii_case(line.text, "changeset backed out") ||
            line.text.starts_with("backed out changeset ")) {
            return append_raw(lines, "backed out");
        }
        append_raw(lines, std::string(line.text));
    });
}

std::optional<VcsDocument> HgTagParser::parse(std::string_view text) const {
    return parse_hg_lines(text, "tag", [](const HgLine& line, std::vector<VcsDocLine>& lines) {
        auto tag = compact_tag_line(line.text);
        append_raw(lines, tag ? std::move(*tag) : std::string(line.text));
    });
}

std::optional<VcsDocument> HgBookmarksParser::parse(std::string_view text) const {
    return parse_hg_lines(text, "bookmarks", [](const HgLine& line, std::vector<VcsDocLine>& lines) {
        if (line.text.starts_with("no bookmarks set")) return append_raw(lines, "no bookmarks");
        const bool active = line.text.starts_with('*');
        // The star goes before the split, since in "*  main  3:1a2b" the first gap would otherwise
        // be the one after the star. Here the result is "*main 3:1a2b".
        const std::string_view entry = trim_unicode_space(line.text.substr(active ? 1 : 0));
        if (const auto mark = split_on_repeated_whitespace(entry)) {
            return append_raw(lines,
                              std::string(active ? "*" : "").append(mark->first).append(" ").append(mark->second));
        }
        append_raw(lines, collapse_inline_whitespace(line.text));
    });
}

std::optional<VcsDocument> HgBranchesParser::parse(std::string_view text) const {
    return parse_hg_lines(text, "branches", [](const HgLine& line, std::vector<VcsDocLine>& lines) {
        const auto branch = split_on_repeated_whitespace(line.text);
        // "old    3:1a2b   (inactive)" first becomes "old 3:1a2b (inactive)", so that
        // compact_hg_branch_line meets the mark behind a single blank and writes "old 3:1a2b~".
        const std::string listed = branch
                                       ? std::string(branch->first) + ' ' + collapse_inline_whitespace(branch->second)
                                       : collapse_inline_whitespace(line.text);
        append_raw(lines, compact_hg_branch_line(listed));
    });
}

std::optional<VcsDocument> HgPhaseParser::parse(std::string_view text) const {
    return parse_hg_lines(text, "phase", [](const HgLine& line, std::vector<VcsDocLine>& lines) {
        auto phase = compact_phase_line(line.text);
        // A line such as "3: draft" has no closing parenthesis and takes the second way.
        append_raw(lines, phase ? std::move(*phase) : collapse_inline_whitespace(line.text));
    });
}

}  // namespace zantibrel::vcs_hg
