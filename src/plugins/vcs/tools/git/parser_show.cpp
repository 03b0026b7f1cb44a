// The git show command parser: commit summaries, changed files and hunk lines.
#include "plugins/vcs/tools/git/parser_show.hpp"

#include <string>
#include <vector>

#include "base/utils/text_search.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/shared/document/vcs_authors.hpp"
#include "plugins/vcs/shared/document/vcs_dates.hpp"
#include "plugins/vcs/shared/block_support/quoted_texts.hpp"
#include "plugins/vcs/tools/git/parser_commit_ids.hpp"
#include "plugins/vcs/tools/git/parser_diff_path.hpp"
#include "plugins/vcs/tools/git/parser_diffstat.hpp"
#include "plugins/vcs/tools/git/parser_lines.hpp"

namespace zantibrel::vcs_git {

namespace {

// The commit whose header was read last. An author or date read while no
// commit is pending (a tag's header) waits for the next commit.
struct PendingShowCommit {
    std::string_view id;
    std::string author;
    std::string date;
    std::string message;
};

class GitShowWalk {
public:
    explicit GitShowWalk(std::string_view text) : abbreviations_(abbreviate_commit_ids(collect_commit_ids(text))) {}

    void read(std::string_view line) {
        if (starts_with_ignoring_ascii_case(line, "git show")) return;
        if (line.starts_with("commit ")) {
            flush_commit();
            commit_.id = before_first_blank(line.substr(7));
        } else if (line.starts_with("Author:")) {
            commit_.author = extract_author_local(line);
        } else if (line.starts_with("Date:")) {
            commit_.date = normalize_git_datetime(line);
        } else if (line.starts_with("diff --git ")) {
            flush_commit();
            if (auto path_line = diff_path_line(line)) raw(std::move(*path_line));
        } else if (starts_with_any(line, {"--- ", "+++ ", "index "})) {
            return;
        } else if (!commit_.id.empty() && !line.starts_with("@@ ")) {
            append_summary_part(commit_.message, message_part(line));
        } else {
            raw(std::string(line));
        }
    }

    void read_hunk_line(std::string_view body) { raw(std::string(body)); }

    std::vector<VcsDocLine> finish() && {
        flush_commit();
        return std::move(lines_);
    }

private:
    void flush_commit() {
        if (commit_.id.empty()) return;
        std::string line(short_commit_id(abbreviations_, commit_.id));
        if (!commit_.author.empty()) append_summary_part(line, "@" + commit_.author);
        append_summary_part(line, commit_.date);
        append_summary_part(line, commit_.message);
        raw(std::move(line));
        commit_ = PendingShowCommit{};
    }

    void raw(std::string text) { lines_.push_back(VcsDocLine::Raw{std::move(text)}); }

    // A line of the commit's summary: its message quoted, its diffstat the
    // tool's own.
    static std::string message_part(std::string_view line) {
        if (is_diffstat_file_line(line) || is_diffstat_summary_line(line)) return std::string(line);
        return quoted_text(line);
    }

    CommitIdAbbreviations abbreviations_;
    PendingShowCommit commit_;
    std::vector<VcsDocLine> lines_;
};

}  // namespace

std::optional<VcsDocument> GitShowParser::parse(std::string_view text) const {
    return parse_lines_with(text, GitShowWalk(text));
}

}  // namespace zantibrel::vcs_git
