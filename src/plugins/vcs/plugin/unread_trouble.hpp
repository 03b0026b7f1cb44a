// The reports of trouble a compaction neither kept nor rewrote, added after its last line.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel {

// The compaction with every report of trouble of the slice that it neither
// kept nor wrote in a form of its own added after its last line: the lines
// `reports_vcs_trouble` reads as a tool's own report, in the order the slice
// gave them, each distinct line once. A report counts as kept where the
// compaction holds its text (white space aside) or a line of trouble naming
// every file and path the report names. The compacted text itself when it
// keeps them all.
std::string keep_unread_trouble(std::string_view text, std::string compacted);

}  // namespace zantibrel
