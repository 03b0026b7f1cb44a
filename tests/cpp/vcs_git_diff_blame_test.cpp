/*
 * Compares the document lines built by the git diff and blame parsers with expected lines, before
 * anything is rendered. Comparing lines and not text also checks their kind, for example whether a
 * listing entry became a status path or stayed raw. The helpers on top build long inputs and the
 * matching expected lines from the same prefix and numbering. Both parsers drop the echoed command
 * and report nothing when no other content is left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/vcs/tools/git/parser_blame.hpp"
#include "plugins/vcs/tools/git/parser_diff.hpp"
#include "vcs_git_test_support.hpp"

namespace zantibrel::vcs_git {
namespace {

using namespace test;

// Blame lines that cannot be read are expected as this kind and folded ones as raw, so the two
// must not be swapped even where their text is the same.
VcsDocLine text_line(std::string text) { return VcsDocLine::Text{std::move(text)}; }
VcsDocLine path(std::string status, std::string name) {
    return VcsDocLine::StatusPath{std::move(status), std::move(name)};
}

// Numbers from 1, as numbered_raw does, so that an input of 120 lines can be checked against its
// first 97.
std::string numbered_lines(const std::string& prefix, int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += prefix + std::to_string(i) + "\n";
    return text;
}

Lines numbered_raw(const std::string& prefix, int count) {
    Lines lines;
    for (int i = 1; i <= count; ++i) lines.push_back(raw(prefix + std::to_string(i)));
    return lines;
}

// Joins hand-written lines and numbered runs, which one braced list could not hold side by side.
Lines joined(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

const std::string kHeader = "diff --git a/src/x.c b/src/x.c\nindex 1a2b..3c4d\n--- a/src/x.c\n+++ b/src/x.c\n";

TEST(VcsGitDiffParser, FindsNothingInAnEmptyTextOrTheEchoAlone) {
    EXPECT_FALSE(GitDiffParser{}.parse("").has_value());
    EXPECT_FALSE(GitDiffParser{}.parse("git diff\n\n").has_value());
}

TEST(VcsGitDiffParser, KeepsPathsHunksStatsAndListings) {
    const ParseCase cases[] = {
        {"one file",
         kHeader + "@@ -1,2 +1,2 @@\n  keep\n-old\n+new\n",
         {raw("DIFF://src/x.c"), raw("@@ -1,2 +1,2 @@"), raw("  keep"), raw("-old"), raw("+new")}},
        {"over the limit: the header and 97 lines, then the mark with the count folded",
         kHeader + "@@ -1,120 +1,120 @@\n" + numbered_lines("+line ", 120),
         joined({{raw("DIFF://src/x.c"), raw("@@ -1,120 +1,120 @@")},
                 numbered_raw("+line ", 97),
                 {raw("<TRUNCATED> 23 lines")}})},
        {"two sections, the first cut",
         kHeader + "@@ -1 +1 @@\n" + numbered_lines("+a", 100) + "diff --git a/y.c b/y.c\n@@ -1 +1 @@\n+b\n",
         joined({{raw("DIFF://src/x.c"), raw("@@ -1 +1 @@")},
                 numbered_raw("+a", 97),
                 {raw("<TRUNCATED> 3 lines"), raw("DIFF://y.c"), raw("@@ -1 +1 @@"), raw("+b")}})},
        {"a stat line after the limit is still shown",
         kHeader + "@@ -1 +1 @@\n" + numbered_lines("+a", 100) + "+total | sum\n",
         joined({{raw("DIFF://src/x.c"), raw("@@ -1 +1 @@")},
                 numbered_raw("+a", 97),
                 {raw("+total | sum"), raw("<TRUNCATED> 3 lines")}})},
        {"a stat block before the first file",
         "git diff --stat\n src/x.c | 2 +-\n 3 files changed, 10 insertions(+), 2 deletions(-)\nBinary files a and b "
         "differ\n",
         {raw("src/x.c | 2 +-"), raw("3 files, 10 ins, 2 del"), raw("Binary files a and b differ")}},
        {"a new file mode line is counted text of its section",
         "diff --git a/n.c b/n.c\nnew file mode 100644\n",
         {raw("DIFF://n.c"), raw("new file mode 100644")}},
        // Mended: a header whose paths are quoted stays as written.
        {"quoted paths stay as written",
         "diff --git \"a/x y\" \"b/x y\"\n+z\n",
         {raw("diff --git \"a/x y\" \"b/x y\""), raw("+z")}},
        {"a hunk line that mentions a file changing is a counted hunk line",
         "diff --git a/n.c b/n.c\n+a file changed\n",
         {raw("DIFF://n.c"), raw("+a file changed")}},
        {"name-status",
         "git diff --name-status\nM\tsrc/a.c\nR100\told.c\tnew.c\nC75 a.c b.c\n",
         {path("M", "src/a.c"), path("R", "old.c -> new.c"), raw("C75 a.c b.c")}},
        {"name-only", "git diff --NAME-ONLY\nsrc/a.c\n", {path("", "src/a.c")}},
        {"the flags come from the very first line only", "\ngit diff --name-only\nsrc/a.c\n", {raw("src/a.c")}},
        {"without a listing flag an entry is plain text", "git diff\nM\tsrc/a.c\n", {raw("M\tsrc/a.c")}},
    };
    // The parsed lines are printed on failure because a mismatch in a list of a hundred lines is
    // hard to place from the case name.
    for (const auto& [name, input, expected] : cases)
        EXPECT_EQ(parsed_lines(GitDiffParser{}, input), expected) << name << "\n"
                                                                  << described(parsed_lines(GitDiffParser{}, input));
}

// Indentation, case and a carriage return do not hide a flag. A blank first line does, since the
// command then stands on the second line, which is not consulted.
TEST(VcsGitDiffParser, ReadsTheListingFlagsFromTheFirstLine) {
    EXPECT_TRUE(git_diff_listing("  GIT DIFF --Name-Status\r\n").name_status);
    EXPECT_TRUE(git_diff_listing("git diff --name-only").name_only);
    EXPECT_FALSE(git_diff_listing("\ngit diff --name-only").any());
    EXPECT_FALSE(git_diff_listing("").any());
}

const std::string kId8 = "1a2b3c4d";
// Ids longer than ten digits are shortened, while the eight digits of kId8 come out as they are,
// so most rows can use kId8 on both sides.
const std::string kId40 = "0123456789abcdef0123456789abcdef01234567";

// A line is folded to "^" when the line just before it has the same commit and the same author;
// another commit in between makes the full prefix come back. The words in parentheses must give at
// least an author, a date, a time and a line number. With the zone offset missing there are four
// and the line is read, but "(Dev 2024-01-05 7)" has three and stays text. A file name before the
// parenthesis also leaves the line unread.
TEST(VcsGitBlameParser, FoldsRunsAndKeepsWhatItCannotRead) {
    const ParseCase cases[] = {
        {"a run and its next line",
         "git blame src/x.c\n" + kId8 + " (Dev Example 2024-01-05 14:03:09 +0100 12) int x = 1;\n" + kId8 +
             " (Dev Example 2024-01-05 14:03:09 +0100 13) \n",
         {raw(kId8 + " @Dev Example 2024-01-05 14:03:09 12 int x = 1;"), raw("^ 13 <BLANK>")}},
        {"another commit between two lines of the first",
         kId8 + " (Dev 2024-01-05 14:03:09 +0100 1) a\n" + "9f8e7d6c (Ann 2024-01-06 10:00:00 +0100 2) b\n" + kId8 +
             " (Dev 2024-01-05 14:03:09 +0100 3) c\n",
         {raw(kId8 + " @Dev 2024-01-05 14:03:09 1 a"), raw("9f8e7d6c @Ann 2024-01-06 10:00:00 2 b"),
          raw(kId8 + " @Dev 2024-01-05 14:03:09 3 c")}},
        {"one commit, another author",
         kId8 + " (Dev 2024-01-05 14:03:09 +0100 1) a\n" + kId8 + " (Ann 2024-01-05 14:03:09 +0100 2) b\n",
         {raw(kId8 + " @Dev 2024-01-05 14:03:09 1 a"), raw(kId8 + " @Ann 2024-01-05 14:03:09 2 b")}},
        {"a 40-digit id",
         kId40 + " (Dev 2024-01-05 14:03:09 +0100 1) a\n",
         {raw("0123456789 @Dev 2024-01-05 14:03:09 1 a")}},
        {"no zone offset", "^1a2b3c4 (Dev 2024-01-05 14:03:09 7) x\n", {raw("^1a2b3c4 @Dev 2024-01-05 14:03:09 7 x")}},
        {"an e-mail address as author",
         kId8 + " (<dev@example.com> 2024-01-05 14:03:09 +0100 1) a\n",
         {raw(kId8 + " @<dev 2024-01-05 14:03:09 1 a")}},
        {"three words", kId8 + " (Dev 2024-01-05 7) x\n", {text_line(kId8 + " (Dev 2024-01-05 7) x")}},
        {"no parenthesis", "just some words\n", {text_line("just some words")}},
        {"no closing parenthesis",
         kId8 + " (Dev 2024-01-05 14:03:09 7 x\n",
         {text_line(kId8 + " (Dev 2024-01-05 14:03:09 7 x")}},
        {"a file name before the parenthesis",
         kId8 + " old/x.c (Dev 2024-01-05 14:03:09 +0100 1) a\n",
         {text_line(kId8 + " old/x.c (Dev 2024-01-05 14:03:09 +0100 1) a")}},
        {"no blank", "lonely\n", {text_line("lonely")}},
    };
    for (const auto& [name, input, expected] : cases)
        EXPECT_EQ(parsed_lines(GitBlameParser{}, input), expected) << name << "\n"
                                                                   << described(parsed_lines(GitBlameParser{}, input));
}

// The first line already needs 13 digits, though its twin comes later, so the ids of the whole
// text have to be collected before any line is written. A parser that shortened as it went would
// give both lines the same ten digits.
TEST(VcsGitBlameParser, LengthensIdsThatShareTheirFirstTenDigits) {
    const std::string twin_a = "0123456789ab" + std::string(28, '0');
    const std::string twin_b = "0123456789ab" + std::string(28, '1');
    const std::string text =
        twin_a + " (Dev 2024-01-05 14:03:09 +0100 1) a\n" + twin_b + " (Dev 2024-01-05 14:03:09 +0100 2) b\n";
    EXPECT_EQ(parsed_lines(GitBlameParser{}, text), (Lines{raw("0123456789ab0 @Dev 2024-01-05 14:03:09 1 a"),
                                                           raw("0123456789ab1 @Dev 2024-01-05 14:03:09 2 b")}));
    // With the echo dropped there is no blame line left, and the parser reports that instead of
    // returning an empty document.
    EXPECT_FALSE(GitBlameParser{}.parse("git blame x.c\n").has_value());
}

}  // namespace
}  // namespace zantibrel::vcs_git
