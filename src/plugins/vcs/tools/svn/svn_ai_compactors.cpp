// Subversion block tests and the AI-road compactors they route to.
#include "plugins/vcs/tools/svn/svn_ai_compactors.hpp"

#include <array>

#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/plugin_support/keep_shorter_text.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/shared/block_support/echo_line_rule.hpp"
#include "plugins/vcs/shared/document/doc_line_renderers.hpp"
#include "plugins/vcs/shared/document/doc_rendering.hpp"
#include "plugins/vcs/tools/svn/compactors.hpp"
#include "plugins/vcs/tools/svn/parsers.hpp"

namespace zantibrel {

namespace {

// A revision header: "r42 | alice | 2024-01-02 | 1 line".
bool is_log_header_line(std::string_view trimmed) { return trimmed.starts_with('r') && contains(trimmed, " | "); }

// Each prefix ends in a space, so the caller may trim only the start of the line: a full trim
// would turn an empty field "URL: " into "URL:", which no longer matches.
bool is_info_field_line(std::string_view start_trimmed) {
    return starts_with_any(start_trimmed, {"Path: ", "URL: ", "Relative URL: ", "Repository Root: "});
}

// A directory entry ("src/"), or the verbose form: revision, author, size,
// date and name.
bool is_list_entry_line(std::string_view trimmed) {
    // The closing slash is enough by itself, so a directory name with spaces in it counts too.
    if (trimmed.ends_with('/')) return true;
    // In "42 alice 120 Jan 02 10:15 main.c" the first word is all digits and there are seven
    // words, so it passes; "3 files changed" also opens with digits but has only three words.
    if (!is_ascii_digits(text_before_space(trimmed))) return false;
    std::size_t fields = 0;
    for_each_unicode_word(trimmed, [&](std::string_view) { ++fields; });
    return fields >= 5;
}

// Each annotated line opens with the revision that last changed it, or "-"
// for a change not yet committed, and then the author.
bool is_blame_line(std::string_view start_trimmed) {
    const std::size_t space = find_unicode_space(start_trimmed);
    // A lone "42" or "-" has no white space after it and is refused, since an annotated line goes
    // on after its revision.
    if (space == std::string_view::npos) return false;
    const std::string_view word = start_trimmed.substr(0, space);
    return word == "-" || is_ascii_digits(word);
}

}  // namespace

std::optional<std::string> svn_echoed_command(std::string_view text) {
    // The result is a string of its own, so it outlives the temporary input built here.
    return svn_echoed_command(read_vcs_block_input(text));
}

std::optional<std::string> svn_echoed_command(const VcsBlockInput& input) {
    return echoed_subcommand_copy(input, "svn");
}

bool is_svn_status_block(std::string_view text) { return is_svn_status_block(read_vcs_block_input(text)); }

bool is_svn_status_block(const VcsBlockInput& input) {
    // "switch" is also among the words of the log test. A caller that runs both tests gets two yes
    // answers for it, and the order of its tests then decides the route.
    static constexpr std::array<std::string_view, 10> kWords = {"st",     "lock",   "status", "update",  "switch",
                                                                "revert", "unlock", "export", "resolve", "cleanup"};
    return is_echoed_command_in(input, "svn", kWords);
}

bool is_svn_log_block(std::string_view text) { return is_svn_log_block(read_vcs_block_input(text)); }

bool is_svn_log_block(const VcsBlockInput& input) {
    static constexpr std::array<std::string_view, 7> kWords = {"log",    "merge",   "commit",  "switch",
                                                               "import", "propset", "relocate"};
    // The body is scanned only when the echoed command does not settle it, and a single revision
    // header anywhere in the text is enough.
    return is_echoed_command_in(input, "svn", kWords) || any_trimmed_line(input.text, is_log_header_line);
}

bool is_svn_info_block(std::string_view text) { return is_svn_info_block(read_vcs_block_input(text)); }

bool is_svn_info_block(const VcsBlockInput& input) {
    // Uses the scan that trims the start only, as the field prefixes need their closing space.
    return is_echoed_command(input, "svn", "info") || any_start_trimmed_line(input.text, is_info_field_line);
}

bool is_svn_list_block(std::string_view text) { return is_svn_list_block(read_vcs_block_input(text)); }

bool is_svn_list_block(const VcsBlockInput& input) {
    // Lines are trimmed on both sides here, because white space after "src/" would hide the slash
    // the entry test looks for.
    return is_echoed_command(input, "svn", "list") || any_trimmed_line(input.text, is_list_entry_line);
}

bool is_svn_prop_block(std::string_view text) { return is_svn_prop_block(read_vcs_block_input(text)); }

bool is_svn_prop_block(const VcsBlockInput& input) {
    static constexpr std::array<std::string_view, 2> kWords = {"proplist", "propget"};
    return is_echoed_command_in(input, "svn", kWords) ||
           any_start_trimmed_line(input.text, [](std::string_view line) { return line.starts_with("Properties on "); });
}

bool is_svn_blame_block(std::string_view text) { return is_svn_blame_block(read_vcs_block_input(text)); }

bool is_svn_blame_block(const VcsBlockInput& input) {
    return is_echoed_command(input, "svn", "blame") || any_start_trimmed_line(input.text, is_blame_line);
}

}  // namespace zantibrel

namespace zantibrel::vcs_svn {

std::string process_parser(const VcsCommandParser& parser, std::string_view text) {
    return run_doc_parser(parser, text, render_svn_doc_line, "");
}

std::string process_parser_with_command_line(const VcsCommandParser& parser, std::string_view text) {
    // The rule gets the original text beside the result, because a parser may drop the echoed line
    // and it could then no longer be found in the result.
    return apply_echo_line_rule(text, process_parser(parser, text));
}

std::string compact_svn_log_for_ai(std::string_view text) { return compact_svn_log_for_ai(read_vcs_block_input(text)); }

std::string compact_svn_log_for_ai(const VcsBlockInput& input) {
    // The log test says yes to an echoed "merge" too, so merge output can arrive here and has to
    // be split off before the log parser. The comparison is exact and in lower case; a text
    // without an echoed command compares unequal and takes the log road.
    if (svn_echoed_command(input) == "merge") return keep_shorter_text(input.text, compress_merge(input.text));
    return process_parser_with_command_line(kSvnLogParser, input.text);
}

std::string compact_svn_diff_for_ai(std::string_view text) {
    return process_parser_with_command_line(kSvnDiffParser, text);
}

// The echoed command the caller has read is not needed for this kind of output, so only the text
// is passed on.
std::string compact_svn_diff_for_ai(const VcsBlockInput& input) { return compact_svn_diff_for_ai(input.text); }

std::string compact_svn_info_for_ai(std::string_view text) {
    return process_parser_with_command_line(kSvnInfoParser, text);
}

std::string compact_svn_info_for_ai(const VcsBlockInput& input) { return compact_svn_info_for_ai(input.text); }

std::string compact_svn_list_for_ai(std::string_view text) {
    return process_parser_with_command_line(kSvnListParser, text);
}

std::string compact_svn_list_for_ai(const VcsBlockInput& input) { return compact_svn_list_for_ai(input.text); }

std::string compact_svn_prop_for_ai(std::string_view text) {
    return process_parser_with_command_line(kSvnPropParser, text);
}

std::string compact_svn_prop_for_ai(const VcsBlockInput& input) { return compact_svn_prop_for_ai(input.text); }

// Blame goes through a text compressor instead of a document parser, and the echo line rule is not
// applied to it.
std::string compact_svn_blame_for_ai(std::string_view text) { return keep_shorter_text(text, compress_annotate(text)); }

std::string compact_svn_blame_for_ai(const VcsBlockInput& input) { return compact_svn_blame_for_ai(input.text); }

// Unlike merge and blame, the compressed text is returned without being weighed against the
// original.
std::string compact_svn_commit_for_ai(std::string_view text) { return compress_commit(text); }

std::string compact_svn_commit_for_ai(const VcsBlockInput& input) { return compact_svn_commit_for_ai(input.text); }

std::string compact_svn_other_for_ai(std::string_view text) {
    // The echoed command is read once here and then serves all the block tests below.
    return compact_svn_other_for_ai(read_vcs_block_input(text));
}

std::string compact_svn_other_for_ai(const VcsBlockInput& input) {
    // The tests can overlap, as each also looks for typical lines in the body, so their order is
    // part of the result. A text with both a "Properties on " line and a "URL: " line goes to the
    // property parser, unless the blame or list test has already taken it.
    if (is_svn_blame_block(input)) return compact_svn_blame_for_ai(input);
    if (is_svn_list_block(input)) return compact_svn_list_for_ai(input);
    if (is_svn_prop_block(input)) return compact_svn_prop_for_ai(input);
    if (is_svn_info_block(input)) return compact_svn_info_for_ai(input);
    // Output that no test accepts is handed back as a copy, character for character.
    return std::string(input.text);
}

}  // namespace zantibrel::vcs_svn
