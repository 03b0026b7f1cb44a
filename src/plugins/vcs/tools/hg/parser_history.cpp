// The hg parsers of log, heads, parents, incoming, outgoing, clone, pull and push.
#include "plugins/vcs/tools/hg/parser_history.hpp"

#include <array>
#include <string>
#include <utility>

#include "base/utils/text_search.hpp"
#include "plugins/vcs/tools/hg/parser_line_helpers.hpp"
#include "plugins/vcs/tools/hg/parser_line_walk.hpp"
#include "plugins/vcs/tools/hg/parser_records.hpp"

namespace zantibrel::vcs_hg {

namespace {

// The records of a changeset listing echoed as `command`.
std::optional<VcsDocument> parse_records_under(std::string_view text, std::string_view command) {
    // The five record parsers differ only in the command they pass here, so a change to how
    // records are read reaches all of them.
    return to_doc_if_any(parse_hg_changeset_like_records(text, command));
}

// Notes of a clone at work; they tell nothing once the clone is done, and
// are counted where they stood.
bool is_clone_progress(std::string_view line) {
    // Compared with the whole line, so "adding changesets" is left out while a result such as
    // "added 3 changesets with 5 changes" stays.
    static constexpr std::array<std::string_view, 5> kProgress = {"adding manifests", "adding changesets",
                                                                  "adding file changes", "searching for changes",
                                                                  "requesting all changes"};
    return std::any_of(kProgress.begin(), kProgress.end(),
                       [&](std::string_view progress) { return equals_ignoring_ascii_case(line, progress); });
}

}  // namespace

std::optional<VcsDocument> HgLogParser::parse(std::string_view text) const {
    return parse_records_under(text, "hg log");
}

std::optional<VcsDocument> HgHeadsParser::parse(std::string_view text) const {
    return parse_records_under(text, "hg heads");
}

std::optional<VcsDocument> HgParentsParser::parse(std::string_view text) const {
    return parse_records_under(text, "hg parents");
}

std::optional<VcsDocument> HgIncomingParser::parse(std::string_view text) const {
    return parse_records_under(text, "hg incoming");
}

std::optional<VcsDocument> HgOutgoingParser::parse(std::string_view text) const {
    return parse_records_under(text, "hg outgoing");
}

std::optional<VcsDocument> HgPullParser::parse(std::string_view text) const {
    // Each branch returns, so a line is handled once. The lambda yields nothing, and the returned
    // calls are only a short way to append and stop.
    return parse_hg_lines(text, "pull", [](const HgLine& line, std::vector<VcsDocLine>& lines) {
        // "pulling from ../main" becomes "pull: ../main". The prefix must match in letter case,
        // unlike the whole-line notes below.
        if (const auto source = rest_after(line.text, "pulling from "))
            return append_raw(lines, "pull: " + std::string(*source));
        if (equals_ignoring_ascii_case(line.text, "no changes found")) return append_raw(lines, "no changes");
        if (equals_ignoring_ascii_case(line.text, "searching for changes")) {
            return leave_out(lines, kHgTransferNoteLines, line.text);
        }
        if (const auto target = rest_after(line.text, "updated to "))
            return append_raw(lines, "updated: " + std::string(*target));
        // A line no branch knows is kept as it stands, so warnings and change counts are not lost.
        append_raw(lines, std::string(line.text));
    });
}

std::optional<VcsDocument> HgPushParser::parse(std::string_view text) const {
    return parse_hg_lines(text, "push", [](const HgLine& line, std::vector<VcsDocLine>& lines) {
        // Only the destination line is rewritten, "pushing to ../main" to "push: ../main".
        // "searching for changes", which pull and clone leave out, is kept here.
        if (const auto target = rest_after(line.text, "pushing to ")) {
            return append_raw(lines, "push: " + std::string(*target));
        }
        append_raw(lines, std::string(line.text));
    });
}

std::optional<VcsDocument> HgCloneParser::parse(std::string_view text) const {
    return parse_hg_lines(text, "clone", [](const HgLine& line, std::vector<VcsDocLine>& lines) {
        // rest_after gives an empty view, not nullopt, when nothing follows the prefix. The second
        // check lets such a line fall through and be kept raw instead of becoming a bare "dest: ".
        if (const auto directory = rest_after(line.text, "destination directory:"); directory && !directory->empty()) {
            return append_raw(lines, "dest: " + std::string(*directory));
        }
        if (is_clone_progress(line.text)) return leave_out(lines, kHgTransferNoteLines, line.text);
        if (const auto branch = rest_after(line.text, "updating to branch "))
            return append_raw(lines, "branch: " + std::string(*branch));
        // "3 files updated, 0 files merged, 0 files removed, 0 files unresolved" becomes "3
        // updated, 0 merged, 0 removed, 0 unresolved". A line with any other piece gives nullopt
        // and is kept raw below.
        if (auto summary = compact_hg_update_summary_line(line.text)) return append_raw(lines, std::move(*summary));
        append_raw(lines, std::string(line.text));
    });
}

}  // namespace zantibrel::vcs_hg
