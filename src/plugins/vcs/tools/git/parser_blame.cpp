// The git blame command parser: each run of lines from one commit and author written once.
#include "plugins/vcs/tools/git/parser_blame.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/tools/git/parser_commit_ids.hpp"
#include "plugins/vcs/tools/git/parser_lines.hpp"

namespace zantibrel::vcs_git {

namespace {

constexpr std::size_t kLeastBlameIdLength = 7;

bool is_echoed_blame(std::string_view line) { return starts_with_ignoring_ascii_case(line, "git blame"); }

// "+0100": the zone offset git writes after the time.
bool is_zone_offset(std::string_view word) {
    return word.size() == 5 && (word[0] == '+' || word[0] == '-') && is_ascii_digits(word.substr(1));
}

// What the parenthesis of one blame line tells.
struct BlameAnnotation {
    std::string author;
    std::string_view date;
    std::string_view time;
    std::string_view line_number;
    std::string_view code;
};

std::optional<BlameAnnotation> read_annotation(std::string_view line) {
    const std::string_view rest = trim_start_unicode_space(after_first_blank(line));
    if (!rest.starts_with('(')) return std::nullopt;
    const std::size_t close = rest.find(')');
    if (close == std::string_view::npos) return std::nullopt;
    const std::vector<std::string_view> words = split_unicode_space(rest.substr(1, close - 1));
    if (words.size() < 4) return std::nullopt;
    // The words before the line number: a zone offset (left out), the
    // time, the date, and the author's words before them.
    std::size_t before = words.size() - 1;
    if (is_zone_offset(words[before - 1])) --before;
    BlameAnnotation annotation;
    annotation.line_number = words.back();
    annotation.time = words[before - 1];
    annotation.date = words[before - 2];
    const std::vector<std::string_view> author_words(words.begin(), words.begin() + static_cast<long>(before - 2));
    annotation.author = join_with(author_words, " ");
    if (const std::size_t at = annotation.author.find('@'); at != std::string::npos) annotation.author.resize(at);
    // The source text after the blank that follows the parenthesis, its
    // indentation kept.
    annotation.code = rest.substr(close + 1);
    if (annotation.code.starts_with(' ')) annotation.code.remove_prefix(1);
    return annotation;
}

std::vector<std::string_view> blame_commit_ids(std::string_view text) {
    std::vector<std::string_view> ids;
    for_each_trimmed_line(text, [&](std::string_view line) {
        const std::size_t blank = first_blank(line);
        if (is_echoed_blame(line) || blank == std::string_view::npos || blank < kLeastBlameIdLength) return;
        ids.push_back(line.substr(0, blank));
    });
    return ids;
}

class GitBlameWalk {
public:
    explicit GitBlameWalk(std::string_view text) : abbreviations_(abbreviate_commit_ids(blame_commit_ids(text))) {}

    void read(std::string_view line) {
        if (is_echoed_blame(line)) return;
        const std::optional<BlameAnnotation> annotation =
            first_blank(line) == std::string_view::npos ? std::nullopt : read_annotation(line);
        if (!annotation) return lines_.push_back(VcsDocLine::Text{std::string(line)});
        const std::string_view id = before_first_blank(line);
        const std::string_view code = annotation->code.empty() ? std::string_view("<BLANK>") : annotation->code;
        if (id == run_id_ && annotation->author == run_author_) {
            return raw(join_with(std::array<std::string_view, 3>{"^", annotation->line_number, code}, " "));
        }
        const std::string author = "@" + annotation->author;
        raw(join_with(std::array<std::string_view, 6>{short_commit_id(abbreviations_, id), author, annotation->date,
                                                      annotation->time, annotation->line_number, code},
                      " "));
        run_id_ = id;
        run_author_ = annotation->author;
    }

    std::vector<VcsDocLine> finish() && { return std::move(lines_); }

private:
    void raw(std::string text) { lines_.push_back(VcsDocLine::Raw{std::move(text)}); }

    CommitIdAbbreviations abbreviations_;
    std::string_view run_id_;
    std::string run_author_;
    std::vector<VcsDocLine> lines_;
};

}  // namespace

std::optional<VcsDocument> GitBlameParser::parse(std::string_view text) const {
    // Each line is read as written, so that the source text keeps the
    // blanks at either end, a porcelain listing's tab-led lines too.
    GitBlameWalk walk(text);
    for_each_output_line(text, [&](std::string_view raw, std::string_view) { walk.read(raw); });
    return to_doc_if_any(std::move(walk).finish());
}

}  // namespace zantibrel::vcs_git
