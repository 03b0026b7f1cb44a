// The svn update command parser.
#include "plugins/vcs/tools/svn/parser_update.hpp"

#include <vector>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/text_search.hpp"
#include "plugins/vcs/shared/document/inline_whitespace.hpp"
#include "plugins/vcs/tools/svn/parser_helpers.hpp"

namespace zantibrel::vcs_svn {

namespace {

// An update's action letter as svn means it, in upper case: added,
// conflicted, deleted, merged or updated. Each keeps its own letter: a
// conflict is no missing file ("!") and an update no local change ("M").
char update_status_of(char letter) {
    const char upper = to_ascii_upper(letter);
    return std::string_view("ACDGU").find(upper) == std::string_view::npos ? '\0' : upper;
}

// "U    src/main.c": an action letter, then white space, then a path. Only
// white space after the letter makes it one: "Updated 1 file" and "Conflict
// discovered in …" are sentences.
std::optional<VcsDocLine> parse_update_letter_line(std::string_view line) {
    const char status = update_status_of(line[0]);
    if (status == '\0' || unicode_space_length(line, 1) == 0) return std::nullopt;
    const std::string_view rest = trim_start_unicode_space(line.substr(1));
    const bool dotted_word = contains(rest, ".") && !contains(rest, "/");
    if (rest.empty() || dotted_word || contains(rest, "  ") || rest.find_first_of("\"(:") != std::string_view::npos) {
        return std::nullopt;
    }
    return VcsDocLine::StatusPath{std::string(1, status), std::string(rest)};
}

std::optional<VcsDocLine> update_line(std::string_view line) {
    if (is_svn_progress_line(line)) return left_out_line(kSvnProgressLines, line);
    if (auto path = parse_svn_update_path(line)) return VcsDocLine::StatusPath{"M", std::move(*path)};
    if (auto letter_line = parse_update_letter_line(line)) return letter_line;
    if (const auto status = parse_svn_status_line(line)) return svn_status_path_line(*status);
    auto summary = parse_svn_revision_line(line, "Updated to revision ");
    if (!summary) summary = parse_svn_revision_line(line, "At revision ");
    if (!summary) summary = compact_svn_file_count_line(line);
    return VcsDocLine::Text{summary ? std::move(*summary) : collapse_inline_whitespace(line)};
}

}  // namespace

std::optional<VcsDocument> SvnUpdateParser::parse(std::string_view text) const {
    return parse_svn_lines(text, "svn update", update_line);
}

std::optional<std::string> compact_svn_file_count_line(std::string_view line) {
    static constexpr std::string_view kPrefix = "Updated ";
    if (!line.starts_with(kPrefix)) return std::nullopt;
    std::string_view rest = trim_unicode_space(line.substr(kPrefix.size()));
    while (rest.ends_with('.')) rest.remove_suffix(1);
    const std::vector<std::string_view> words = split_unicode_space(rest);
    if (words.size() != 2 || !is_ascii_digits(words[0]) || (words[1] != "file" && words[1] != "files")) {
        return std::nullopt;
    }
    return std::string(words[0]) + " " + std::string(words[1]);
}

}  // namespace zantibrel::vcs_svn
