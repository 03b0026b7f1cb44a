// Dropping the dictionary entries of a result that nothing in it references.
#pragma once

#include "result/section_entries.hpp"
#include "result/compression_output.hpp"

namespace zantibrel {

// Takes out of the manager's numbered sections ("$P", "$PK", "$M", "$C",
// "$D") every entry that no token names and no value of an entry kept names:
// a plugin may have made it for a compaction it then gave up. The restore
// is the same without them. The entries kept keep their names and order.
void drop_unreferenced_entries(CompressionOutput& output);
// The same for an output whose numbered sections are given as `entries`
// (those sections of its dictionary are empty): it holds them, with the
// unreferenced entries gone, in its lists.
void drop_unreferenced_entries(RunCompressionOutput& output, SectionEntries entries);

}  // namespace zantibrel
