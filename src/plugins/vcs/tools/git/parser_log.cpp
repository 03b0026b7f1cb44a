// The git log command parser: full, one-line, graph, stat and patch forms, reflog and shortlog.
#include "plugins/vcs/tools/git/parser_log.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/plugin_support/text_helpers.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"
#include "plugins/vcs/shared/document/vcs_authors.hpp"
#include "plugins/vcs/shared/document/vcs_dates.hpp"
#include "plugins/vcs/shared/block_support/quoted_texts.hpp"
#include "plugins/vcs/tools/git/parser_commit_ids.hpp"
#include "plugins/vcs/tools/git/parser_diff_path.hpp"
#include "plugins/vcs/tools/git/parser_diffstat.hpp"
#include "plugins/vcs/tools/git/parser_lines.hpp"

namespace zantibrel::vcs_git {

namespace {

struct GitLogModes {
    bool shortlog = false;
    bool reflog = false;
    bool one_line = false;
};

GitLogModes git_log_modes(std::string_view text) {
    const std::string_view echoed = echoed_line(text);
    return {starts_with_ignoring_ascii_case(echoed, "git shortlog"),
            starts_with_ignoring_ascii_case(echoed, "git reflog"), contains_ignoring_ascii_case(text, "--oneline")};
}

bool opens_with_graph_prefix(std::string_view line) {
    return line.size() > 1 && line[1] == ' ' && (line[0] == '|' || line[0] == '*' || line[0] == '/' || line[0] == '\\');
}

// The line without the graph's two-byte prefixes ("| ", "* ", "/ ", "\ ")
// that open it: a commit drawn beside another branch's line ("| * 294d5a1")
// stands behind more than one.
std::string_view without_graph_prefix(std::string_view line) {
    while (opens_with_graph_prefix(line)) line = trim_unicode_space(line.substr(2));
    return line;
}

// The line as written past the graph's prefixes, its indentation kept: a
// message line beside the graph ("|     Fix") is indented as any other.
std::string_view raw_past_graph_prefix(std::string_view raw) {
    while (opens_with_graph_prefix(raw)) raw.remove_prefix(2);
    return raw;
}

bool is_graph_only(std::string_view message) {
    return std::all_of(message.begin(), message.end(),
                       [](char c) { return c == ' ' || c == '*' || c == '/' || c == '\\' || c == '|'; });
}

// The lines of a file's header in a commit's patch that its "DIFF://" line
// stands for: the blob ids and the two sides' names.
bool is_patch_header_line(std::string_view message) { return starts_with_any(message, {"index ", "--- ", "+++ "}); }

// git indents the lines of a commit's message: an unindented line that is no
// field of the commit is no part of it.
bool is_message_indent(std::string_view raw) { return raw.starts_with("    ") || raw.starts_with('\t'); }

// "Dev Example (2):" written "Dev Example(2):"; none for any other line.
std::optional<std::string> shortlog_header(std::string_view message) {
    if (message.size() < 2 || !message.ends_with("):")) return std::nullopt;
    const std::size_t open = message.rfind('(');
    if (open == std::string_view::npos || open == 0) return std::nullopt;
    const std::string_view name = trim_unicode_space(message.substr(0, open));
    const std::string_view count = message.substr(open + 1, message.size() - 2 - (open + 1));
    if (name.empty() || !std::all_of(count.begin(), count.end(), is_ascii_digit)) {
        return std::nullopt;
    }
    return std::string(name) + "(" + std::string(count) + "):";
}

// "HEAD@{0}: commit: subject" with the subject, after the entry's action,
// quoted: it is the user's. An entry without one (a checkout written short,
// "HEAD@{1}: co:main->dev") stays as it is.
std::string quote_reflog_subject(std::string entry) {
    const std::size_t selector_end = entry.find(": ");
    if (selector_end == std::string::npos) return entry;
    const std::size_t action_end = entry.find(": ", selector_end + 2);
    if (action_end == std::string::npos) return entry;
    std::string quoted = entry.substr(0, action_end + 2);
    quoted += quoted_text(std::string_view(entry).substr(action_end + 2));
    return quoted;
}

// The commit whose header was read last, until the next header or the end.
// Fields stay when a header had no id: they join the next commit that has one.
struct PendingCommit {
    std::string_view id;
    std::string_view author_line;
    std::string_view date_line;
    std::string decoration;
    std::string merge_parents;
    std::string body;
    // The commit's patch: its files' path lines and hunks, after its summary.
    std::vector<std::string> patch;
};

class GitLogWalk {
public:
    explicit GitLogWalk(std::string_view text)
        : modes_(git_log_modes(text)),
          abbreviations_(abbreviate_commit_ids(collect_commit_ids(text, modes_.one_line))) {}

    void read(std::string_view raw_line, std::string_view line) {
        if (echoed_.takes(line)) return;
        const std::string_view message = without_graph_prefix(line);
        if (modes_.shortlog) return read_shortlog(message);
        if (message.starts_with("commit ")) return start_commit(message.substr(7));
        // Reflog lines first: a reflog's hexadecimal first word would also
        // read as a one-line commit and its checkouts would stay long.
        if (read_reflog(message)) return;
        // The graph's own drawing ("|/", "| |\\") carries no commit.
        if (is_graph_only(message)) return leave_out(lines_, kGitGraphLines, message);
        if (!in_commit_) {
            read_one_line_commit(message);
            return;
        }
        read_commit_line(raw_past_graph_prefix(raw_line), message);
    }

    // The lines of a hunk are the commit's patch, kept as written.
    void read_hunk_line(std::string_view line) {
        in_patch_header_ = false;
        patch_line(std::string(line));
    }

    std::vector<VcsDocLine> finish() && {
        flush_commit();
        flush_shortlog_group();
        return std::move(lines_);
    }

private:
    void start_commit(std::string_view rest) {
        flush_commit();
        const std::size_t blank = first_blank(rest);
        commit_.id = rest.substr(0, blank);
        const std::string_view remainder =
            blank == std::string_view::npos ? std::string_view{} : trim_unicode_space(rest.substr(blank));
        const std::size_t open = remainder.find('(');
        const std::size_t close = remainder.rfind(')');
        // A ")" before the first "(" closes no decoration: the text is none.
        if (open != std::string_view::npos && close != std::string_view::npos && open < close) {
            commit_.decoration = compact_decoration(remainder.substr(open, close + 1 - open));
        }
        in_commit_ = true;
        in_patch_header_ = false;
    }

    // Outside any commit, a line that is no one-line commit stays as written.
    void read_one_line_commit(std::string_view message) {
        const std::size_t blank = first_blank(message);
        if (message.size() < 9 || blank == std::string_view::npos || blank < 6) return raw(std::string(message));
        const std::string_view word = message.substr(0, blank);
        if (!modes_.one_line && !is_ascii_hex(word)) return raw(std::string(message));
        std::string line(abbreviation_or(abbreviations_, word, word));
        append_summary_part(line, quoted_text(trim_unicode_space(message.substr(blank + 1))));
        raw(std::move(line));
    }

    // Reflog lines stand on their own, inside a commit or not.
    bool read_reflog(std::string_view message) {
        if (const std::string_view rest = after_first_blank(message); rest.starts_with("HEAD@{")) {
            std::string line(short_commit_id(abbreviations_, before_first_blank(message)));
            append_summary_part(line, reflog_text(rest));
            raw(std::move(line));
            return true;
        }
        if (!message.starts_with("HEAD@{")) return false;
        raw(reflog_text(message));
        return true;
    }

    // `raw` is the line as written, past the graph's drawing.
    void read_commit_line(std::string_view raw, std::string_view message) {
        if (message.starts_with("Merge: ")) {
            commit_.merge_parents = trim_unicode_space(message.substr(7));
            std::replace(commit_.merge_parents.begin(), commit_.merge_parents.end(), ' ', '+');
        } else if (message.starts_with("Author:")) {
            commit_.author_line = message;
        } else if (message.starts_with("Date:")) {
            commit_.date_line = message;
        } else if (is_diffstat_file_line(message)) {
            this->raw(std::string(message));
        } else if (is_diffstat_summary_line(message)) {
            this->raw(compact_diffstat_phrases(message));
        } else if (message.starts_with("Reflog:")) {
            this->raw(reflog_text(message));
        } else if (message.starts_with("diff --git ")) {
            const std::optional<std::string> path_line = diff_path_line(message);
            in_patch_header_ = path_line.has_value();
            patch_line(path_line ? *path_line : std::string(message));
        } else if (is_message_indent(raw)) {
            append_summary_part(commit_.body, quoted_text(message));
        } else if (!(in_patch_header_ && is_patch_header_line(message)) && !is_diffstat_rule(message)) {
            // A line of the patch, or one of no commit's field: it stays,
            // after the commit's line.
            patch_line(std::string(message));
        }
    }

    void patch_line(std::string line) {
        if (commit_.id.empty()) return raw(std::move(line));
        commit_.patch.push_back(std::move(line));
    }

    void read_shortlog(std::string_view message) {
        if (std::optional<std::string> header = shortlog_header(message)) {
            flush_shortlog_group();
            group_ = std::move(*header);
        } else if (group_.empty()) {
            raw(std::string(message));
        } else {
            group_ += group_has_subjects_ ? " | " : " ";
            group_ += quoted_text(message);
            group_has_subjects_ = true;
        }
    }

    void flush_commit() {
        if (commit_.id.empty()) return;
        std::string line(short_commit_id(abbreviations_, commit_.id));
        if (!commit_.author_line.empty()) {
            if (const std::string author = extract_author_local(commit_.author_line); !author.empty()) {
                append_summary_part(line, "@" + author);
            }
        }
        if (!commit_.date_line.empty()) append_summary_part(line, normalize_git_datetime(commit_.date_line));
        append_summary_part(line, commit_.decoration);
        if (!commit_.merge_parents.empty()) append_summary_part(line, "merge=" + commit_.merge_parents);
        append_summary_part(line, commit_.body);
        raw(std::move(line));
        for (std::string& patch : commit_.patch) raw(std::move(patch));
        commit_ = PendingCommit{};
    }

    void flush_shortlog_group() {
        if (group_.empty()) return;
        raw(std::move(group_));
        group_.clear();
        group_has_subjects_ = false;
    }

    // A reflog entry, its checkout written short and its subject quoted.
    std::string reflog_text(std::string_view text) const {
        return quote_reflog_subject(modes_.reflog ? compact_reflog_checkout(text) : std::string(text));
    }

    void raw(std::string text) { lines_.push_back(VcsDocLine::Raw{std::move(text)}); }

    GitLogModes modes_;
    EchoedCommandLine echoed_{kGitCommandEcho};
    CommitIdAbbreviations abbreviations_;
    PendingCommit commit_;
    // Set by the first commit header and never cleared: one-line commits are
    // only looked for before it.
    bool in_commit_ = false;
    // From a file's "diff --git" line to its first hunk line.
    bool in_patch_header_ = false;
    // The pending shortlog group: its header, then its subjects as they come.
    std::string group_;
    bool group_has_subjects_ = false;
    std::vector<VcsDocLine> lines_;
};

}  // namespace

std::string compact_decoration(std::string_view decoration) {
    std::string text = replace_every(replace_every(decoration, "origin/", "o/"), "tag: ", "t:");
    std::replace(text.begin(), text.end(), '(', '[');
    std::replace(text.begin(), text.end(), ')', ']');
    return text;
}

std::string compact_reflog_checkout(std::string_view line) {
    const std::string_view text = trim_unicode_space(line);
    const std::size_t colon = text.find(": ");
    if (colon == std::string_view::npos) return std::string(text);
    constexpr std::string_view kCheckout = "checkout: moving from ";
    const std::string_view rest = text.substr(colon + 2);
    const std::size_t to = rest.find(" to ", kCheckout.size());
    if (!rest.starts_with(kCheckout) || to == std::string_view::npos) return std::string(text);
    return std::string(text.substr(0, colon)) +
           ": co:" + std::string(trim_unicode_space(rest.substr(kCheckout.size(), to - kCheckout.size()))) + "->" +
           std::string(trim_unicode_space(rest.substr(to + 4)));
}

std::optional<VcsDocument> GitLogParser::parse(std::string_view text) const {
    return parse_lines_with(text, GitLogWalk(text));
}

}  // namespace zantibrel::vcs_git
