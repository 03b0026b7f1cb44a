// Text helpers shared by the infrastructure tool plugins and the build, test and CI log plugins.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plugins/plugin_support/placeholder_tokens.hpp"
#include "result/dictionary.hpp"

// Text helpers shared by the infrastructure tool plugins and by the build,
// test and CI log plugins that compact their output the same way: a list of
// kept lines, headed by the first line of the output, turned into the result.

namespace zantibrel {

using OutputLines = std::vector<std::string>;

// Appends the first line of the text that is not blank, trimmed; nothing when
// every line is blank. Heads the output with the command the tool echoed.
void push_first_nonempty_line(OutputLines& lines, std::string_view text);

// Whether some line opens with the lower-case word, in any letter case,
// after its indentation, a bare "$ ", "# " or "> " prompt and an "INFO: " tag.
bool some_line_opens_with(std::string_view text, std::string_view lower_word);

// Whether the line names a failure: it names trouble (the kit's one rule,
// tallies of no failures aside) or holds "rollback", ASCII case ignored.
bool is_failure_line(std::string_view line);
// The same, its error word standing as a word of its own
// (`says_trouble_in_words`): a line a count of failures counts.
bool says_failure_in_words(std::string_view line);

// The text trimmed, every run of two or more blanks or tabs made one blank.
// A lone tab stays a tab.
std::string collapse_space_runs(std::string_view text);

// Keeps a failure visible that a compactor dropped: when the input names
// trouble (the kit's one rule, tallies of no failures aside) and the
// compacted text names none, the first input line that does is appended,
// trimmed, after a line feed, unless the compacted text holds it already
// (trimmed, or with its space runs collapsed, inside one of its lines).
// The input comes first for every caller.
std::string retain_first_error_line(std::string_view input, std::string compacted);

// Whether a compactor reads the line (trimmed) as its own tool's text, so
// that what it keeps of the line stands for it.
using OwnedLineTest = bool (*)(std::string_view trimmed_line);

// Keeps the errors of other tools that a compactor passes over: every input
// line that names trouble, that `owned` does not claim and that the
// compacted text does not already hold (trimmed, or with its space runs
// collapsed) is appended, trimmed, each after a line feed, in input order,
// each distinct line once.
std::string keep_unowned_error_lines(std::string_view input, std::string compacted, OwnedLineTest owned);

// Moves the lines of `more` to the end of `lines`, in order.
void append_lines(OutputLines& lines, OutputLines more);

// The first line of the text (without its line ending, not trimmed) that
// begins with the prefix, or that holds the word; none when no line does.
std::optional<std::string_view> first_line_starting_with(std::string_view text, std::string_view prefix);
std::optional<std::string_view> first_line_containing(std::string_view text, std::string_view word);

// A found line as a text of its own, as it stands or collapsed; none for none.
std::optional<std::string> as_line(std::optional<std::string_view> line);
std::optional<std::string> collapsed_line(std::optional<std::string_view> line);

// Two or more lines joined by line feeds, none after the last; with fewer, a
// copy of the input, so a compactor that found nothing to add changes nothing.
// The first line, which heads the list, is written no more often than the
// input holds it: a later entry equal to it past that count is left out.
std::string join_lines_or_original(OutputLines lines, std::string_view input);

}  // namespace zantibrel
