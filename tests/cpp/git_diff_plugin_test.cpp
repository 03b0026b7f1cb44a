#include "plugins/git_diff_plugin/git_diff_plugin.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "plugin_harness.hpp"
#include "plugins/plugin_support/keep_shorter_text.hpp"

namespace zantibrel {
namespace {

using testing::only_text;
using testing::PluginHarness;

struct FoldCase {
    std::string input;
    std::string expected;
};

// A diff whose context lines are long enough that folding them pays.
std::string sample_diff() {
    std::string text =
        "diff --git a/src/app.txt b/src/app.txt\nindex 1111111..2222222 100644\n"
        "--- a/src/app.txt\n+++ b/src/app.txt\n@@ -1,15 +1,15 @@ section one\n";
    for (int k = 1; k <= 10; ++k) text += " context line " + std::string(k < 10 ? "0" : "") + std::to_string(k) + "\n";
    text += "-gone value\n+here value\n context line 11\n context line 12\n context line 13\n context line 14\n";
    return text;
}

const std::string kSampleFolded =
    "diff --git a/src/app.txt b/src/app.txt\nindex 1111111..2222222 100644\n"
    "--- a/src/app.txt\n+++ b/src/app.txt\n@@ -1,15 +1,15 @@ section one\n"
    "  ... 9 context lines suppressed ...\n context line 10\n-gone value\n+here value\n"
    " context line 11\n  ... 2 context lines suppressed ...\n context line 14\n";

Detection detect(std::string_view text) { return testing::detect_in(GitDiffPlugin(), text); }

// The shared pre-filter skips the plugin on a slice without its literals, so
// every slice it can match must hold one.
bool holds_a_detect_literal(std::string_view text) {
    const DetectLiterals literals = GitDiffPlugin().detect_literals();
    return std::any_of(literals.exact.begin(), literals.exact.end(),
                       [text](std::string_view literal) { return text.find(literal) != std::string_view::npos; });
}

TEST(GitDiffPlugin, DetectAddsUpTheDiffSigns) {
    const std::pair<std::string, Detection> cases[] = {
        {"", {false, 0.0f}},
        {"--- a/x\n+++ b/x\n", {false, 0.4f}},  // 0.2 + 0.2 is 0.4, not above it
        {"@@ -1,2 +1,2 @@\n-a\n+b\n", {true, 0.5f}},
        {"@@ -\xD9\xA1,2 +1,2 @@\n", {true, 0.5f}},  // any decimal digit counts
        {"x\n@@ -1,2 +1,2 @@\n", {false, 0.0f}},     // only a header that starts the text counts
        {"@@ -1 +1 @@\n-a\n", {false, 0.0f}},        // a header needs all four numbers
        // a slice that opens with git's file header is a diff whatever else it shows
        {"diff --git a/x b/x\n", {true, 1.0f}},
        {"diff --git a/x b/x\nnew file mode 100644\n--- /dev/null\n+++ b/x\n", {true, 1.0f}},
        {"x\ndiff --git a/x b/x\n", {true, 0.6f}},
        {"x\ndiff --git a/x b/x\n--- a/x\n", {true, 0.6f + 0.2f}},
        {"diff --git x y\n", {true, 0.6f}},
        {"@@ -1,2 +1,2 @@ diff --git\n", {true, 1.0f}},
        {sample_diff(), {true, 1.0f}},
    };
    for (const auto& [text, expected] : cases) {
        const Detection got = detect(text);
        EXPECT_EQ(got.matched, expected.matched) << ::testing::PrintToString(text);
        EXPECT_EQ(got.confidence, expected.confidence) << ::testing::PrintToString(text);
        if (expected.matched) {
            EXPECT_TRUE(holds_a_detect_literal(text)) << ::testing::PrintToString(text);
        }
    }
}

TEST(GitDiffPlugin, DeclaresTheLiteralsWithoutWhichItCannotMatch) {
    const DetectLiterals literals = GitDiffPlugin().detect_literals();
    EXPECT_EQ(literals.exact, (std::vector<std::string_view>{"diff --git", "@@ -"}));
    EXPECT_TRUE(literals.any_case.empty());
}

TEST(GitDiffPlugin, ConfigureTakesOnlyItsOwnSettings) {
    GitDiffPlugin plugin;
    EXPECT_EQ(plugin.config().context_lines, 1u);
    EXPECT_EQ(plugin.configure(GitDiffConfig{3}), std::nullopt);
    EXPECT_EQ(plugin.config().context_lines, 3u);
    EXPECT_EQ(plugin.configure(std::any(7)), "Invalid config type");
    EXPECT_EQ(plugin.configure(std::any()), "Invalid config type");
    EXPECT_EQ(plugin.config().context_lines, 3u);
}

TEST(GitDiffPlugin, FoldsContextAroundChanges) {
    const FoldCase cases[] = {
        {"", ""},
        {"plain\ntext", "plain\ntext\n"},
        {sample_diff(), kSampleFolded},
        // The section heading after the second "@@" stays; a header without counts starts no hunk.
        {"@@ -3,7 +3,8 @@ int main()\n-a\n", "@@ -3,7 +3,8 @@ int main()\n-a\n"},
        {"@@ -86,11 +86,12 @@ depth; the C++ side\n whose str\n+x\n",
         "@@ -86,11 +86,12 @@ depth; the C++ side\n whose str\n+x\n"},
        {"@@ -1 +1 @@\n a\n b\n c\n", "@@ -1 +1 @@\n a\n b\n c\n"},
        // Ten unchanged lines, then an added one.
        {"@@ -1,10 +1,11 @@\n 1\n 2\n 3\n 4\n 5\n 6\n 7\n 8\n 9\n 10\n+new\n",
         "@@ -1,10 +1,11 @@\n  ... 9 context lines suppressed ...\n 10\n+new\n"},
        // Five unchanged lines after the last change end the hunk.
        {"@@ -1,6 +1,6 @@\n-old\n+new\n 1\n 2\n 3\n 4\n 5\n",
         "@@ -1,6 +1,6 @@\n-old\n+new\n 1\n  ... 3 context lines suppressed ...\n 5\n"},
        {"@@ -1,2 +1,2 @@\n-x\n a\n", "@@ -1,2 +1,2 @@\n-x\n a\n"},
        // An unchanged line that reports an error stays, with what was held before it.
        {"@@ -1,5 +1,5 @@\n 1\n 2\n error: x\n 3\n 4\n+new\n",
         "@@ -1,5 +1,5 @@\n  ... 1 context lines suppressed ...\n 2\n error: x\n  ... 1 context lines suppressed "
         "...\n 4\n+new\n"},
        // Two unchanged lines between changes stay; three become the marker.
        {"@@ -1,4 +1,4 @@\n-x\n a\n b\n-y\n", "@@ -1,4 +1,4 @@\n-x\n a\n b\n-y\n"},
        {"@@ -1,5 +1,5 @@\n-x\n a\n b\n c\n-y\n",
         "@@ -1,5 +1,5 @@\n-x\n a\n  ... 1 context lines suppressed ...\n c\n-y\n"},
        // Every line keeps its place: a note goes out after the context held
        // before it, and an empty line is an unchanged one whose blank was trimmed.
        {"@@ -1,3 +1,3 @@\n+x\n a\n b\n\\ No newline at end of file\n",
         "@@ -1,3 +1,3 @@\n+x\n a\n b\n\\ No newline at end of file\n"},
        {"@@ -1,4 +1,4 @@\n a\n b\n\n c\n", "@@ -1,4 +1,4 @@\n  ... 3 context lines suppressed ...\n c\n"},
        // A header whose counts are left out opens a hunk of one line.
        {"@@ -1,3 +1,3 @@\n a\n b\n@@ -7 +7 @@\n c\n",
         "@@ -1,3 +1,3 @@\n  ... 1 context lines suppressed ...\n b\n@@ -7 +7 @@\n c\n"},
        // A hunk ends when its counts are used up; a note on its last line is
        // still its own. What follows is the next text, as it stands: another
        // tool's lines that open with a blank are no context.
        {"@@ -1,3 +1,3 @@\n 1\n 2\n-a\n+b\n\\ No newline at end of file\n 3\n 4\n",
         "@@ -1,3 +1,3 @@\n  ... 1 context lines suppressed ...\n 2\n-a\n+b\n\\ No newline at end of file\n 3\n 4\n"},
        {"@@ -1,4 +1,4 @@\n 1\n 2\n 3\n-a\n+b\nTraceback (most recent call last):\n  File \"run.py\", line 3\n"
         "    main()\n  File \"calc.py\", line 9\n    x = 1 / 0\nZeroDivisionError: division by zero\n",
         "@@ -1,4 +1,4 @@\n  ... 2 context lines suppressed ...\n 3\n-a\n+b\nTraceback (most recent call last):\n"
         "  File \"run.py\", line 3\n    main()\n  File \"calc.py\", line 9\n    x = 1 / 0\n"
         "ZeroDivisionError: division by zero\n"},
        // A file header ends the hunk even when it is not a full one.
        {"@@ -1,4 +1,4 @@\n a\n b\n c\ndiff --git broken\n d\n",
         "@@ -1,4 +1,4 @@\n  ... 2 context lines suppressed ...\n c\ndiff --git broken\n d\n"},
        // So does the next hunk header.
        {"@@ -1,3 +1,3 @@\n a\n b\n c\n@@ -9,2 +9,2 @@ f()\n d\n e\n",
         "@@ -1,3 +1,3 @@\n  ... 2 context lines suppressed ...\n c\n@@ -9,2 +9,2 @@ f()\n  ... 1 context lines "
         "suppressed ...\n e\n"},
        // CR LF ends become LF; a CR that ends the text stays.
        {"@@ -1,1 +1,1 @@\r\n-a\r\n+b\r\n", "@@ -1,1 +1,1 @@\n-a\n+b\n"},
        {"x\r", "x\r\n"},
    };
    const GitDiffConfig one_line;
    for (const auto& c : cases) {
        EXPECT_EQ(fold_git_diff(c.input, one_line), c.expected) << ::testing::PrintToString(c.input);
    }
}

TEST(GitDiffPlugin, ContextLinesSetsHowManyUnchangedLinesStay) {
    struct Case {
        std::uint64_t context_lines;
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {0, "@@ -1,6 +1,6 @@\n a\n b\n-x\n c\n d\n+y\n e\n",
         "@@ -1,6 +1,6 @@\n  ... 2 context lines suppressed ...\n-x\n  ... 2 context lines suppressed ...\n+y\n"
         "  ... 1 context lines suppressed ...\n"},
        {2, "@@ -1,9 +1,8 @@\n a\n b\n c\n-x\n d\n e\n f\n g\n h\n",
         "@@ -1,9 +1,8 @@\n  ... 1 context lines suppressed ...\n b\n c\n-x\n d\n e\n"
         "  ... 1 context lines suppressed ...\n g\n h\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fold_git_diff(c.input, GitDiffConfig{c.context_lines}), c.expected)
            << c.context_lines << " " << ::testing::PrintToString(c.input);
    }
}

TEST(GitDiffPlugin, CompressKeepsTheFoldOnlyWhenItIsNotLonger) {
    const std::string unfolded_short = "@@ -1,3 +1,3 @@\n a\n b\n c\n-x\n";
    const FoldCase cases[] = {
        {"", ""},
        {sample_diff(), kSampleFolded},
        // The copy would be one byte longer.
        {"diff --git a/x.txt b/x.txt\n--- a/x.txt\n+++ b/x.txt\n@@ -1,1 +1,1 @@\n-gone\n+here",
         "diff --git a/x.txt b/x.txt\n--- a/x.txt\n+++ b/x.txt\n@@ -1,1 +1,1 @@\n-gone\n+here"},
        {"no diff here\nat all", "no diff here\nat all"},
        {"no diff here\nat all\n", "no diff here\nat all\n"},
        {"no diff\r\nhere\r\n", "no diff\nhere\n"},
        // With one-letter lines the marker is longer than what it replaces.
        {unfolded_short, unfolded_short},
    };
    const GitDiffPlugin plugin;
    PluginHarness harness;
    for (const auto& c : cases) {
        const PluginOutput out = harness.run(plugin, c.input);
        EXPECT_EQ(only_text(out), c.expected) << ::testing::PrintToString(c.input);
        EXPECT_EQ(out.plugin_name, "git_diff");
        EXPECT_FALSE(out.metadata.has_value());
    }
}

TEST(GitDiffPlugin, TextWithoutHunksOrCrLfGivesWhatTheWalkWouldGive) {
    const std::string cases[] = {
        "", "x", "x\n", "x\r", "a\rb\n", "diff --git a/x b/x\n--- a/x\n+++ b/x", "@@ -1 +1 @@\n a\n", "@@ x\n",
    };
    const GitDiffPlugin plugin;
    PluginHarness harness;
    for (const auto& text : cases) {
        EXPECT_EQ(only_text(harness.run(plugin, text)), keep_shorter_text(text, fold_git_diff(text, plugin.config())))
            << ::testing::PrintToString(text);
        EXPECT_EQ(only_text(harness.run(plugin, text)), text) << ::testing::PrintToString(text);
    }
}

}  // namespace
}  // namespace zantibrel
