// CombinedHunkTracker: follows the hunks of a combined diff (a merge's "diff --cc") through the lines of a text.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zantibrel {

// Follows the hunks of a combined diff, as git writes a merge's: a header
// "@@@ -a,b -c,d +e,f @@@" (one more "@" than it has parents) announces one
// count per parent and one for the merge, and each line after it holds one
// marker column per parent (" ", "+" or "-") before its text. A line counts
// for the merge unless a column says "-", and for a parent unless that
// parent's column says "+"; the hunk's lines run until every count is used
// up, and a "\ No newline at end of file" note right after its last line is
// the hunk's too.
class CombinedHunkTracker {
public:
    // Whether the line is a combined hunk's header or one of its lines; call
    // for every line in order.
    bool step(std::string_view line);

private:
    bool begin_hunk(std::string_view line);
    bool read_body_line(std::string_view line);
    bool open() const;

    std::vector<std::uint64_t> parents_left_;
    std::uint64_t merge_left_ = 0;
    // The line before used up the hunk's counts: a note on it may follow.
    bool note_may_follow_ = false;
};

}  // namespace zantibrel
