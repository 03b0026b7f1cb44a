// The svn merge command parser.
#include "plugins/vcs/tools/svn/parser_merge.hpp"

#include <array>

#include "base/utils/ascii.hpp"
#include "base/utils/text_search.hpp"
#include "plugins/vcs/tools/svn/parser_helpers.hpp"

namespace zantibrel::vcs_svn {

namespace {

// Expects lower case, as the table is compared exactly. A status not in the table is its own word:
// "added" stays "added".
std::string merge_status_word(std::string lower_status) {
    struct Word {
        std::string_view status;
        std::string_view word;
    };
    static constexpr std::array<Word, 5> kWords = {{{"merged", "merge"},
                                                    {"merging", "merge"},
                                                    {"conflict", "conflict"},
                                                    {"conflicted", "conflict"},
                                                    {"non-conflicting", "ok"}}};
    for (const Word& word : kWords) {
        if (lower_status == word.status) return std::string(word.word);
    }
    return lower_status;
}

// Tries the fixed svn phrases before the general path rules, and the first match wins. Every line
// gives a result, so nothing that reaches this rule is dropped.
std::optional<VcsDocLine> merge_line(std::string_view line) {
    if (equals_ignoring_ascii_case(line, "merging differences between repository urls")) {
        return VcsDocLine::Text{"repo-merge"};
    }
    if (auto range = compact_svn_merge_revision_line(line)) return VcsDocLine::Text{std::move(*range)};
    if (auto status = parse_svn_merge_path_line(line)) {
        return VcsDocLine::StatusWord{std::move(status->first), std::move(status->second)};
    }
    // Each path svn touched, under its update's letter columns.
    if (const auto status = parse_svn_status_line(line)) return svn_status_path_line(*status);
    if (looks_like_vcs_path(line)) return VcsDocLine::StatusPath{"", std::string(line)};
    // A line the parser does not know (svn's conflict summary, another
    // tool's) stays as written.
    return VcsDocLine::Text{std::string(line)};
}

}  // namespace

std::optional<VcsDocument> SvnMergeParser::parse(std::string_view text) const {
    return parse_svn_lines(text, "svn merge", merge_line);
}

// Needs both ends of a range. "Merging r5." names no " through " and gives none, which sends the
// line on to the later rules of `merge_line`.
std::optional<std::string> compact_svn_merge_revision_line(std::string_view line) {
    static constexpr std::string_view kPrefix = "Merging ";
    static constexpr std::string_view kThrough = " through ";
    if (!line.starts_with(kPrefix)) return std::nullopt;
    std::string_view rest = trim_unicode_space(line.substr(kPrefix.size()));
    while (rest.ends_with('.')) rest.remove_suffix(1);
    // Trimmed again because removing the full stops can bare a blank before them, as in "r7 .".
    rest = trim_unicode_space(rest);
    const std::size_t through = rest.find(kThrough);
    if (through == std::string_view::npos) return std::nullopt;
    const std::string_view start = trim_unicode_space(rest.substr(0, through));
    // The end is all that follows " through ", not just one word: "Merging r5 through r7 into 'a'"
    // gives "merge r5..r7 into 'a'".
    const std::string_view end = trim_unicode_space(rest.substr(through + kThrough.size()));
    if (start.empty() || end.empty()) return std::nullopt;
    return "merge " + std::string(start) + ".." + std::string(end);
}

std::optional<std::pair<std::string, std::string>> parse_svn_merge_path_line(std::string_view line) {
    // The blank is part of the test: a line opening with three dashes, such as "--- Merging r5
    // into '.':", is not a status line.
    if (!line.starts_with("-- ")) return std::nullopt;
    const std::string_view rest = trim_unicode_space(line.substr(3));
    // The first colon ends the status, so a path may contain colons of its own.
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    // Single quotes come off before double ones, and the last trim removes blanks that stood
    // inside them.
    const std::string_view path = trim_unicode_space(
        without_surrounding(without_surrounding(trim_unicode_space(rest.substr(colon + 1)), '\''), '"'));
    // Text after the colon that does not look like a path gives none, so a remark that opens with
    // two dashes is left to the later rules.
    if (path.empty() || !looks_like_vcs_path(path)) return std::nullopt;
    // Lower-cased first to meet the table's spelling: "-- Non-conflicting: 'src/b.c'" gives "ok"
    // and "src/b.c".
    return std::pair{merge_status_word(ascii_lower(trim_unicode_space(rest.substr(0, colon)))), std::string(path)};
}

}  // namespace zantibrel::vcs_svn
