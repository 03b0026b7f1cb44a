#pragma once

#include "result/compression_output.hpp"

namespace zantibrel {

// Numbers the dictionary manager's placeholders ("$P", "$PK", "$M", "$C",
// "$D") by their first appearance in the token stream, then in the values
// of the entries already numbered, then by text for entries nothing refers
// to; rewrites every reference and lists each section in the new order. The
// parallel road's workers take ids in whatever order they run, so this makes
// its result the same on every run. A number whose placeholder occurs in the
// result as plain text (not as an entry) is never given, so no placeholder
// collides with text taken over from the input.
void renumber_placeholders(CompressionOutput& output);

}  // namespace zantibrel
