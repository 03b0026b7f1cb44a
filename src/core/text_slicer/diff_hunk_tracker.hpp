// DiffHunkTracker: follows unified-diff hunks through the lines of a text.
#pragma once

#include <cstdint>
#include <string_view>

namespace zantibrel {

// What a line is to the unified-diff hunks around it.
enum class DiffHunkLine {
    Outside,  // no line of a hunk: what follows a hunk is the next text
    Header,   // "@@ -a,b +c,d @@", which opens a hunk
    Body,     // a line of the open hunk
};

// Follows unified-diff hunks through the lines of a text: a header
// "@@ -a,b +c,d @@" announces b old and d new lines (a count left out is
// one), and the lines after it that begin with " ", "-", "+" or "\" (or are
// empty, an unchanged blank line whose blank was trimmed) are the hunk's
// until both counts are used up. A "\ No newline at end of file" note right
// after the last of them is the hunk's too. Every tool that writes unified
// hunks (git, hg, svn, bzr, cvs, fossil, diff -u) ends them so, and every
// reader of hunks asks here where one ends.
class DiffHunkTracker {
public:
    // What the line is; call for every line in order.
    DiffHunkLine read(std::string_view line);
    // Whether the line is a hunk header or a line of a hunk.
    bool step(std::string_view line) { return read(line) != DiffHunkLine::Outside; }

private:
    bool begin_hunk(std::string_view line);

    std::uint64_t old_left_ = 0;
    std::uint64_t new_left_ = 0;
    // The line before used up the hunk's counts: a note on it may follow.
    bool note_may_follow_ = false;
};

}  // namespace zantibrel
