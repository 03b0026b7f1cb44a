// The line functions the cvs command parsers share: status letters, quoted paths, path and raw lines.
#include "plugins/vcs/tools/cvs/parser_lines.hpp"

#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/shared/block_support/problem_lines.hpp"
#include "plugins/vcs/shared/document/inline_whitespace.hpp"
#include "plugins/vcs/shared/document/vcs_path_token.hpp"

namespace zantibrel::vcs_cvs {

namespace {

// Paths longer than this are no path lines: such a line is more likely text
// that happens to hold a slash.
constexpr std::size_t kMaxPathLineBytes = 219;

}  // namespace

// Both parts of the result are views into the line, so callers copy them before the text goes
// away. "Updating x" fails because its first word is longer than one byte.
std::optional<StatusLetterSplit> split_status_letter(std::string_view line, std::string_view letters) {
    const std::string_view word = text_before_space(line);
    if (word.size() != 1 || letters.find(word[0]) == std::string_view::npos) return std::nullopt;
    // Cutting one byte is in range, as a word of size one means the line is not empty.
    const std::string_view rest = trim_start_unicode_space(line.substr(1));
    if (rest.empty()) return std::nullopt;
    return StatusLetterSplit{word, rest};
}

std::optional<std::string_view> extract_quoted_path(std::string_view line, char open, char close) {
    const std::size_t opened = line.find(open);
    if (opened == std::string_view::npos) return std::nullopt;
    // The search starts past the opening mark, otherwise equal marks would match themselves. In
    // "edit `a.c'" the marks stand at 5 and 9, which gives three bytes from 6.
    const std::size_t closed = line.find(close, opened + 1);
    if (closed == std::string_view::npos) return std::nullopt;
    const std::string_view path = trim_unicode_space(line.substr(opened + 1, closed - opened - 1));
    // Only the first pair is tried: if its content is no path, a later pair with the same marks is
    // not looked at.
    if (path.empty() || !looks_like_vcs_path(path)) return std::nullopt;
    return path;
}

std::optional<std::string_view> extract_any_quoted_path(std::string_view line) {
    if (reports_vcs_trouble(line)) return std::nullopt;
    // The backquote form must come first. In "`a.c' and 'b.c'" the apostrophe search would open at
    // the end of the first name and pick up " and ".
    if (auto path = extract_quoted_path(line, '`', '\'')) return path;
    if (auto path = extract_quoted_path(line, '\'', '\'')) return path;
    return extract_quoted_path(line, '"', '"');
}

std::optional<VcsDocLine> cvs_path_line(std::string_view line) {
    if (!is_vcs_path_line(line, kMaxPathLineBytes)) return std::nullopt;
    // The line is copied into the document, which may outlive the text it was read from.
    return VcsDocLine::StatusPath{"", std::string(line)};
}

VcsDocLine cvs_raw_line(std::string_view line) { return VcsDocLine::Raw{collapse_inline_whitespace(line)}; }

}  // namespace zantibrel::vcs_cvs
