// Renumbering the dictionary manager's placeholders by their first appearance in the result.
#pragma once

#include <cstddef>

#include "core/dictionary_manager/input_placeholders.hpp"
#include "result/section_entries.hpp"
#include "result/compression_output.hpp"

namespace zantibrel {

// Numbers the dictionary manager's placeholders ("$P", "$PK", "$M", "$C",
// "$D") by their first appearance in the token stream, then in the values
// of the entries already numbered, and drops the entries nothing refers to
// (as drop_unreferenced_entries does on the other road); rewrites every
// reference and lists each section in the new order. The
// parallel road's workers take ids in whatever order they run, so this makes
// its result the same on every run. A number the call's `input` holds in
// any form a restore reads, or whose placeholder occurs in the result as
// plain text (not as an entry), is never given, so no placeholder collides
// with text taken over from the input. Only an entry's own key is renamed:
// "$P01" stays as it is beside an entry "$P1".
//
// A result of at most `narrow_limit` entries is renamed with 32-bit lists,
// as all but a huge one is; the limit is lowered only to try the full width
// on a small result.
inline constexpr std::size_t kEntriesRenamedNarrow = 0xFFFFFFFFu;
void renumber_placeholders(CompressionOutput& output, const InputPlaceholders& input,
                           std::size_t narrow_limit = kEntriesRenamedNarrow);
// The same for an output whose numbered sections are given as `entries`
// (those sections of its dictionary are empty): it holds them, renamed and
// in their new order, in its lists, never indexed.
void renumber_placeholders(RunCompressionOutput& output, SectionEntries entries, const InputPlaceholders& input);

}  // namespace zantibrel
