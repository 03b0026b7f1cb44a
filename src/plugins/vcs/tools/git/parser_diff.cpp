// The git diff command parser: file sections, name listings and truncation of long sections.
#include "plugins/vcs/tools/git/parser_diff.hpp"

#include <cstddef>
#include <string>
#include <vector>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/tools/git/parser_diffstat.hpp"
#include "plugins/vcs/tools/git/parser_diff_path.hpp"
#include "plugins/vcs/tools/git/parser_lines.hpp"

namespace zantibrel::vcs_git {

namespace {

constexpr std::size_t kCountedLinesPerFile = 100;
constexpr std::string_view kTruncated = "<TRUNCATED>";

bool is_ascii_capital(std::string_view word) { return word.size() == 1 && is_ascii_upper(word[0]); }

// A name-status or name-only entry, when the line has the shape of one.
std::optional<VcsDocLine> listing_entry(std::string_view line, const GitDiffListing& listing) {
    const std::vector<std::string_view> words = split_unicode_space(line);
    if (words.size() == 3 && words[0].starts_with('R')) {
        return VcsDocLine::StatusPath{"R", std::string(words[1]) + " -> " + std::string(words[2])};
    }
    if (words.size() == 2 && is_ascii_capital(words[0])) {
        return VcsDocLine::StatusPath{std::string(words[0]), std::string(words[1])};
    }
    if (words.size() == 1 && listing.name_only) return VcsDocLine::StatusPath{"", std::string(line)};
    return std::nullopt;
}

// One file section's share of the lines shown: every counted line past the
// limit is dropped and counted as folded.
class FileSectionBudget {
public:
    // Counts a line; whether it may still be shown.
    bool count() {
        ++counted_;
        return counted_ <= kCountedLinesPerFile;
    }
    // Starts the next section; how many lines of the one before were folded.
    std::size_t restart() {
        const std::size_t was_folded = folded();
        counted_ = 0;
        return was_folded;
    }
    std::size_t folded() const { return counted_ > kCountedLinesPerFile ? counted_ - kCountedLinesPerFile : 0; }

private:
    std::size_t counted_ = 0;
};

// "<TRUNCATED>" with how many lines it stands for.
std::string truncation_line(std::size_t folded) {
    return std::string(kTruncated) + " " + std::to_string(folded) + (folded == 1 ? " line" : " lines");
}

class GitDiffWalk {
public:
    explicit GitDiffWalk(GitDiffListing listing) : listing_(listing) {}

    // A line no rule reads stays as written: in a file section, the lines
    // of a hunk no unified header counts (a combined diff's "@@@") are the
    // user's content, and past it another tool's lines are that tool's.
    void read(std::string_view written, std::string_view line) {
        if (echoed_.takes(line)) return;
        if (line.starts_with("diff --git ")) return start_file(line);
        if (in_header_ && read_header_line(line)) return;
        if (listing_.any()) {
            if (auto entry = listing_entry(line, listing_)) return lines_.push_back(std::move(*entry));
        }
        if (is_diffstat_summary_line(line)) return raw(compact_diffstat_phrases(line));
        if (is_diffstat_file_line(line) || line.starts_with("Binary files ")) return raw(std::string(line));
        if (line.starts_with("@@ ") || in_file_) {
            if (budget_.count()) raw(std::string(written));
            return;
        }
        raw(std::string(written));
    }

    void read_hunk_line(std::string_view body) {
        in_header_ = false;
        if (budget_.count()) raw(std::string(body));
    }

    std::vector<VcsDocLine> finish() && {
        if (const std::size_t folded = budget_.folded()) raw(truncation_line(folded));
        return std::move(lines_);
    }

private:
    void start_file(std::string_view line) {
        if (const std::size_t folded = budget_.restart()) raw(truncation_line(folded));
        in_file_ = true;
        // A header whose paths are quoted ("diff --git \"a/x y\" \"b/x y\"")
        // names no "b/" side: it stays as written.
        std::optional<std::string> path_line = diff_path_line(line);
        in_header_ = path_line.has_value();
        raw(path_line ? std::move(*path_line) : std::string(line));
    }

    // The lines of a file's header that its "DIFF://" line stands for: the
    // blob ids and the two sides' names, which the budget counts; whether
    // the line was one.
    bool read_header_line(std::string_view line) {
        if (line.starts_with("index ")) return true;
        if (!starts_with_any(line, {"--- ", "+++ "})) return false;
        budget_.count();
        return true;
    }

    void raw(std::string text) { lines_.push_back(VcsDocLine::Raw{std::move(text)}); }

    GitDiffListing listing_;
    EchoedCommandLine echoed_{kGitCommandEcho};
    bool in_file_ = false;
    // From a file's "diff --git" line to its first hunk line.
    bool in_header_ = false;
    FileSectionBudget budget_;
    std::vector<VcsDocLine> lines_;
};

}  // namespace

GitDiffListing git_diff_listing(std::string_view text) {
    const std::string_view first = line_piece_at(text, 0).content;
    return {contains_ignoring_ascii_case(first, "--name-only"), contains_ignoring_ascii_case(first, "--name-status")};
}

std::optional<VcsDocument> GitDiffParser::parse(std::string_view text) const {
    return parse_lines_with(text, GitDiffWalk(git_diff_listing(text)));
}

}  // namespace zantibrel::vcs_git
