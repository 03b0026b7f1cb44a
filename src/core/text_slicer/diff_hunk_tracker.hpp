// DiffHunkTracker: follows unified-diff hunks through the lines of a text.
#pragma once

#include <cstdint>
#include <string_view>

namespace zantibrel {

// Follows unified-diff hunks through the lines of a text: a header
// "@@ -a,b +c,d @@" announces b old and d new lines, and the lines after it
// that begin with " ", "-", "+" or "\" (or are empty, an unchanged blank
// line whose blank was trimmed) are the hunk's until both counts are used up.
class DiffHunkTracker {
public:
    // Whether the line is a hunk header or a line of a hunk; call for every
    // line in order.
    bool step(std::string_view line);

private:
    bool begin_hunk(std::string_view line);

    std::uint64_t old_left_ = 0;
    std::uint64_t new_left_ = 0;
};

}  // namespace zantibrel
