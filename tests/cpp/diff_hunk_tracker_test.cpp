#include "core/text_slicer/diff_hunk_tracker.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

namespace zantibrel {
namespace {

using Lines = std::vector<std::pair<std::string_view, bool>>;

TEST(DiffHunkTracker, FollowsEachHunkForTheLinesItsHeaderAnnounces) {
    const Lines cases[] = {
        // Two old and three new lines, an empty context line among them; the log goes on after.
        {{"diff --git a/x b/x", false},
         {"@@ -1,2 +1,3 @@", true},
         {" keep", true},
         {"+added", true},
         {"", true},
         {"commit 5b1f0c2", false},
         {" indented prose", false}},
        // A count left out is one line; "\" notes count for nothing.
        {{"@@ -4 +4 @@ int main()", true},
         {"-old", true},
         {"\\ No newline at end of file", true},
         {"+new", true},
         {"+one more", false}},
        // A note right after the hunk's last line is the hunk's; what follows is not.
        {{"@@ -1 +1,2 @@", true},
         {" keep", true},
         {"+added", true},
         {"\\ No newline at end of file", true},
         {"\\ No newline at end of file", false},
         {"  File \"run.py\", line 3", false}},
        // A line of another kind ends the hunk early.
        {{"@@ -1,5 +1,5 @@", true}, {" a", true}, {"index 1a2b..3c4d", false}, {" b", false}},
        // Headers that are not well formed open nothing.
        {{"@@ -x,1 +1 @@", false}, {" a", false}, {"@@ -1,1 +1,1", false}, {"-a", false}},
    };
    for (const Lines& lines : cases) {
        DiffHunkTracker tracker;
        for (const auto& [line, in_hunk] : lines) EXPECT_EQ(tracker.step(line), in_hunk) << line;
    }
}

}  // namespace
}  // namespace zantibrel
