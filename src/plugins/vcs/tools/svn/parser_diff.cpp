// The svn diff command parser: index headers, file headers and hunk lines.
#include "plugins/vcs/tools/svn/parser_diff.hpp"

#include <string>
#include <vector>

#include "plugins/vcs/shared/block_support/hunk_lines.hpp"
#include "plugins/vcs/tools/svn/parser_helpers.hpp"

namespace zantibrel::vcs_svn {

namespace {

// Holds for an empty line too, since it has no other character, so the caller also checks the
// length before it drops one.
bool is_separator(std::string_view line) { return line.find_first_not_of("-=") == std::string_view::npos; }

bool is_file_header(std::string_view line) { return starts_with_any(line, {"--- ", "+++ ", "*** "}); }

bool is_extended_header(std::string_view line) {
    return starts_with_any(line, {"index ", "new file mode ", "deleted file mode ", "old mode ", "new mode ",
                                  "similarity index ", "rename from ", "rename to ", "Binary files "});
}

// A line of a hunk: context, added or removed, but no file header.
bool is_body_line(std::string_view raw, std::string_view line) {
    if (raw.empty() || (raw[0] != ' ' && raw[0] != '+' && raw[0] != '-')) return false;
    return line.size() < 3 || !starts_with_any(line, {"+++", "---"});
}

VcsDocLine other_line(std::string_view line) {
    // The stat test has to come first: "src/a.c | 3 ++-" also passes as a path because of its
    // slash, but here it becomes "src/a.c:3".
    if (is_diff_stat_line(line)) return VcsDocLine::Stat{compact_diff_stat_line(line)};
    if (looks_like_vcs_path(line)) return VcsDocLine::StatusPath{"", std::string(line)};
    return VcsDocLine::Text{std::string(line)};
}

// Sorts the lines of one diff into document lines, in the order they are read. Besides the lines
// collected so far, the only state carried from one line to the next is whether an Index header is
// still open.
class DiffWalk {
public:
    void read(std::string_view raw, std::string_view line) {
        if (is_separator(line)) {
            // A short run of dashes may be a hunk line ("--" removes "-").
            if (line.size() >= 3) return;
        } else if (read_block_header(line)) {
            return;
        }
        if (const auto status = parse_svn_status_line(line)) {
            lines_.push_back(svn_status_path_line(*status));
            return;
        }
        if (line.size() != 1 && read_header_or_hunk(line)) return;
        if (is_body_line(raw, line)) {
            lines_.push_back(VcsDocLine::DiffLine{std::string(raw)});
        } else {
            lines_.push_back(other_line(line));
        }
    }

    // Kept without the tests of read(): a removed "-- x" stands in the diff as "--- x" and would
    // be taken for a file header there.
    void read_hunk_line(std::string_view body) { lines_.push_back(VcsDocLine::DiffLine{std::string(body)}); }

    // Moves the collected lines out, so it must be the last call on a walk.
    std::optional<VcsDocument> finish() { return to_doc_if_any(std::move(lines_)); }

private:
    // "Index: path" and the "---"/"+++" lines svn writes after it.
    bool read_block_header(std::string_view line) {
        if (line.size() >= 7 && line.starts_with("Index: ")) {
            lines_.push_back(VcsDocLine::Text{"DIFF:" + std::string(trim_unicode_space(line.substr(7)))});
            in_index_header_ = true;
            return true;
        }
        // The "DIFF:" line already names the file, so these two go. Outside an Index header they
        // return false here and are kept by read_header_or_hunk().
        return in_index_header_ && starts_with_any(line, {"--- ", "+++ "});
    }

    bool read_header_or_hunk(std::string_view line) {
        const bool hunk = line.starts_with("@@");
        // The Index header ends at its first hunk; from there on a "--- " or "+++ " line is
        // content again and must not be dropped.
        if (hunk) in_index_header_ = false;
        if (is_extended_header(line)) {
            lines_.push_back(VcsDocLine::Text{std::string(line)});
        } else if (is_file_header(line)) {
            // Cuts what follows the first tab: "--- a.c\t(revision 5)" gives "--- a.c". With no
            // tab the whole line stays.
            lines_.push_back(VcsDocLine::Text{std::string(line.substr(0, line.find('\t')))});
        } else if (hunk) {
            lines_.push_back(VcsDocLine::Raw{std::string(line)});
        } else {
            return false;
        }
        return true;
    }

    std::vector<VcsDocLine> lines_;
    bool in_index_header_ = false;
};

}  // namespace

std::optional<VcsDocument> SvnDiffParser::parse(std::string_view text) const {
    // A new walk for each text, so no open Index header carries over from one call to the next.
    DiffWalk walk;
    for_each_output_or_hunk_line(
        text, [&](std::string_view raw, std::string_view line) { walk.read(raw, line); },
        [&](std::string_view body) { walk.read_hunk_line(body); });
    return walk.finish();
}

}  // namespace zantibrel::vcs_svn
