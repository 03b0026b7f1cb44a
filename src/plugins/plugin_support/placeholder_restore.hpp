// The restore of "$P" path and "$M" macro placeholders, and of a block after its marker line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/line_runs/line_runs.hpp"
#include "result/dictionary.hpp"

namespace zantibrel {

// Where the first "$M" or "$P" placeholder ("$", "M" or "P", then digits of
// any script) at or after `from` begins and ends.
std::optional<std::pair<std::size_t, std::size_t>> find_path_or_macro_token(std::string_view text, std::size_t from);

// Where the first token a restore looks for begins and ends at or after
// `from`, or none. A token begins at its "$", reads nothing before it and
// holds no other "$": a block of a long line that begins at a "$" holds the
// same tokens wherever it is copied.
using TokenFind = std::optional<std::pair<std::size_t, std::size_t>> (*)(std::string_view text, std::size_t from);

// Calls `visit(begin, end)` for every token `find` finds in the text, in
// order, and for a run of lines (or of a block of a long line from a "$")
// the text repeats, met ahead (see RunsAhead), `visit_run(start, run)`
// instead of the tokens of its copies: a token reads alike wherever it
// stands, so a run's block may be restored once for all its copies.
template <class Visit, class VisitRun>
void for_each_token_or_run(std::string_view text, TokenFind find, Visit&& visit, VisitRun&& visit_run) {
    RunsAhead runs(text, RunBlocks::of_lines_or_names);
    for (std::size_t pos = 0;;) {
        const auto token = find(runs.searched(pos), pos);
        if (!token) {
            const std::optional<RunAhead> ahead = runs.take();
            if (!ahead) return;
            visit_run(ahead->start, ahead->run);
            pos = ahead->run.end;
            continue;
        }
        visit(token->first, token->second);
        pos = token->second;
    }
}

// Every token `find` finds in the text, left to right, replaced by its value
// from the dictionary (its own placeholders expanded); a token the
// dictionary does not know stays. Each distinct token is resolved once.
// None when nothing was replaced. Throws RestoreBoundExceeded, before
// building anything, when the result would pass the restore bound: many
// short tokens may each stand for a long value.
std::optional<std::string> expand_found_tokens(std::string_view text, const Dictionary& dict, TokenFind find);

// Every "$M{n}" and "$P{n}" placeholder of the text replaced by its value
// from the dictionary; a placeholder the dictionary does not know stays.
// None when nothing was replaced. Throws RestoreBoundExceeded past the
// restore bound.
std::optional<std::string> restore_path_and_macro_tokens(std::string_view text, const Dictionary& dict);

// For a text holding blocks, each opening a line with its marker: the text
// without those markers, and with its placeholders restored from the first
// block on. None for a text where no marker opens a line.
std::optional<std::string> restore_blocks_after_markers(std::string_view text, std::string_view marker,
                                                        const Dictionary& dict);

// The text without the markers that open its lines (a marker that ends with
// a line feed takes its whole line with it). None where no marker opens a
// line.
std::optional<std::string> restore_without_markers(std::string_view text, std::string_view marker);

}  // namespace zantibrel
