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
    // Lines of the commit that are none of its fields, kept after its line.
    std::vector<std::string> others;
};

class GitShowWalk {
public:
    explicit GitShowWalk(std::string_view text) : abbreviations_(abbreviate_commit_ids(collect_commit_ids(text))) {}

    void read(std::string_view raw_line, std::string_view line) {
        if (echoed_.takes(line)) return;
        if (line.starts_with("commit ")) {
            flush_commit();
            commit_.id = before_first_blank(line.substr(7));
        } else if (line.starts_with("Author:")) {
            commit_.author = extract_author_local(line);
        } else if (line.starts_with("Date:")) {
            commit_.date = normalize_git_datetime(line);
        } else if (line.starts_with("diff --git ")) {
            flush_commit();
            const std::optional<std::string> path_line = diff_path_line(line);
            in_header_ = path_line.has_value();
            raw(path_line ? *path_line : std::string(line));
        } else if (in_header_ && starts_with_any(line, {"--- ", "+++ ", "index "})) {
            return;
        } else if (!commit_.id.empty() && is_message_line(raw_line, line)) {
            append_summary_part(commit_.message, message_part(line));
        } else if (!commit_.id.empty() && !line.starts_with("@@ ")) {
            if (!is_diffstat_rule(line)) commit_.others.emplace_back(line);
        } else {
            raw(std::string(line));
        }
    }

    // A hunk no "diff --git" line opened (a merge's combined diff, under
    // "diff --cc") stays after its commit's line, with the commit's other
    // lines.
    void read_hunk_line(std::string_view body) {
        in_header_ = false;
        if (commit_.id.empty()) return raw(std::string(body));
        commit_.others.emplace_back(body);
    }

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
        for (std::string& other : commit_.others) raw(std::move(other));
        commit_ = PendingShowCommit{};
    }

    void raw(std::string text) { lines_.push_back(VcsDocLine::Raw{std::move(text)}); }

    // A line of the commit's summary: its message, which git indents, and
    // its diffstat, the tool's own.
    static bool is_message_line(std::string_view raw, std::string_view line) {
        return raw.starts_with("    ") || raw.starts_with('\t') || is_diffstat_file_line(line) ||
               is_diffstat_summary_line(line);
    }

    // A line of the commit's summary: its message quoted, its diffstat the
    // tool's own.
    static std::string message_part(std::string_view line) {
        if (is_diffstat_file_line(line) || is_diffstat_summary_line(line)) return std::string(line);
        return quoted_text(line);
    }

    EchoedCommandLine echoed_{kGitCommandEcho};
    CommitIdAbbreviations abbreviations_;
    PendingShowCommit commit_;
    // From a file's "diff --git" line to its first hunk line.
    bool in_header_ = false;
    std::vector<VcsDocLine> lines_;
};

}  // namespace

std::optional<VcsDocument> GitShowParser::parse(std::string_view text) const {
    return parse_lines_with(text, GitShowWalk(text));
}

}  // namespace zantibrel::vcs_git
