#pragma once

#include <cstdint>
#include <string_view>

namespace zantibrel {

// Where the lines of an open paragraph stand in a unified diff hunk: how
// many old and new lines its header ("@@ -a,b +c,d @@") announced that have
// not come yet. A context line whose text is empty is printed as one blank;
// it is a line of the hunk, not a break between paragraphs, and the hunk
// must stay whole for its patch to apply.
class DiffHunkTracker {
public:
    // Follows one line that joined the paragraph.
    void follow(std::string_view line);
    // Whether a line that holds only white space is the hunk's next context line.
    bool takes_blank(std::string_view line) const;
    // The paragraph closed: no hunk is open.
    void reset() { old_left_ = new_left_ = 0; }

private:
    std::uint64_t old_left_ = 0;
    std::uint64_t new_left_ = 0;
};

}  // namespace zantibrel
