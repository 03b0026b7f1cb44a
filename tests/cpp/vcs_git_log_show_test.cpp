/*
 * Runs GitLogParser and GitShowParser over whole outputs and compares the lines they produce. The
 * log parser folds a commit's header and message into one summary line of short id, author, date,
 * extras and text, and also reads one-line logs, reflogs and shortlogs. The show parser builds a
 * similar line but treats decorations, merge parents and stat lines differently, so similar inputs
 * have different answers in the two tests. The constants at the top are joined into most inputs,
 * and kSummary must keep agreeing with kId and kAuthorDate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/vcs/tools/git/parser_log.hpp"
#include "plugins/vcs/tools/git/parser_show.hpp"
#include "vcs_git_test_support.hpp"

namespace zantibrel::vcs_git {
namespace {

using namespace test;

// Forty digits, of which a summary normally shows ten; one case below depends on the digits right
// after those ten.
const std::string kId = "0123456789abcdef0123456789abcdef01234567";
const std::string kCommit = "commit " + kId + "\n";
// Ends with the empty line git puts between header and message, so a message can be appended
// directly.
const std::string kAuthorDate = "Author: Dev Example <dev@example.com>\nDate:   Mon Jan 5 14:03:09 2024 +0100\n\n";
// What kCommit and kAuthorDate fold into. The day is padded, "Jan 5" to 01-05, and the time stays
// 14:03:09: the +0100 offset is dropped, not applied.
const std::string kSummary = "0123456789 @dev 2024-01-05 14:03:09";

TEST(VcsGitLogParser, FindsNothingInEmptyOrEchoOnlyText) {
    const GitLogParser parser;
    // No output is told apart from an empty document: the parser returns no value when nothing but
    // blank lines and the echoed command is there.
    EXPECT_FALSE(parser.parse("").has_value());
    EXPECT_FALSE(parser.parse("\n  \ngit log -3\n").has_value());
    // Only the first line is the echoed command: a later command line is a
    // line of the output, and stays.
    EXPECT_EQ(parsed_lines(parser, "\n  \ngit log -3\nGIT SHORTLOG\n"), (Lines{raw("GIT SHORTLOG")}));
}

TEST(VcsGitLogParser, FoldsEachCommitIntoOneSummaryLine) {
    // Order matters in these answers: stat and reflog lines come before the summary, patch lines
    // after it. In the graph case "|/" and "|" stand apart in the input but share one entry,
    // because the header lines between them write nothing of their own. In the last case the ids
    // agree in 0123456789ab and differ in the thirteenth digit, c against f, so both are written
    // with thirteen digits instead of ten.
    const ParseCase cases[] = {
        {"full form with decoration",
         "commit " + kId + " (HEAD -> main, origin/main)\n" + kAuthorDate + "    Fix parser\n    Second line\n",
         {raw(kSummary + " [HEAD -> main, o/main] Fix parser Second line")}},
        {"stat lines come before the summary",
         kCommit + kAuthorDate +
             "    Fix parser\n\n src/main.c | 4 ++--\n 2 files changed, 3 insertions(+), 1 deletion(-)\n",
         {raw("src/main.c | 4 ++--"), raw("2 files, 3 ins, 1 del"), raw(kSummary + " Fix parser")}},
        // Mended: git indents a message's lines; a line past the hunk that it
        // does not indent is no part of the message, and stays after it.
        {"the patch follows the summary, its hunk as written; a line past the hunk stays",
         kCommit + kAuthorDate +
             "    Fix\n\ndiff --git a/x b/x\nindex 1a2b..3c4d\n--- a/x\n+++ b/x\n@@ -1 +1 @@\n-old\n+new\n keep\n",
         {raw(kSummary + " Fix"), raw("DIFF://x"), raw("@@ -1 +1 @@"), raw("-old"), raw("+new"), raw("keep")}},
        {"merge parents",
         kCommit + "Merge: 1a2b3c4 5d6e7f8\n" + kAuthorDate + "    Merge topic\n",
         {raw(kSummary + " merge=1a2b3c4+5d6e7f8 Merge topic")}},
        {"without author and date", kCommit + "\n    Fix parser\n", {raw("0123456789 Fix parser")}},
        {"a message saying a file changed stays message text",
         kCommit + kAuthorDate + "    This file changed twice\n",
         {raw(kSummary + " This file changed twice")}},
        {"a sign-off joins the body",
         kCommit + kAuthorDate + "    Fix\n\n    Signed-off-by: Dev Example\n",
         {raw(kSummary + " Fix Signed-off-by: Dev Example")}},
        // Mended: the graph's own drawing is counted where it stood.
        {"graph drawing is counted",
         "* " + kCommit + "|/\n| " + kAuthorDate + "|\n|     Fix\n",
         {left_out("git graph", {"|/", "|"}), raw(kSummary + " Fix")}},
        {"one-line mode", "GIT LOG --ONELINE\nabc1234 Fix parser\n", {raw("abc1234 Fix parser")}},
        // Mended: a line of no known kind stays as written.
        {"a short first word outside a commit", "git log --oneline\nFix the parser now\n", {raw("Fix the parser now")}},
        {"a word that is no id outside a commit", "Released the parser\n", {raw("Released the parser")}},
        {"any long first word in one-line mode",
         "git log --oneline\nReleased the parser\n",
         {raw("Released the parser")}},
        {"graph form keeps an id it cannot abbreviate", "* " + kId + " Fix parser\n", {raw(kId + " Fix parser")}},
        {"the latch: a one-line commit after a header is no commit, nor message text",
         kCommit + "    Fix\nabc1234 Fix parser\n",
         {raw("0123456789 Fix"), raw("abc1234 Fix parser")}},
        {"a header without an id lends its fields to the next commit",
         "commit  (tag: rel-1.0)\n    Tagged\n" + kCommit + kAuthorDate + "    Fix\n",
         {raw(kSummary + " [t:rel-1.0] Tagged Fix")}},
        {"an id shared in its first twelve digits is lengthened",
         kCommit + "    A\ncommit 0123456789ab" + std::string(28, 'f') + "\n    B\n",
         {raw("0123456789abc A"), raw("0123456789abf B")}},
    };
    // A new parser is made for the comparison and another for the failure text, so no state passes
    // from case to case. The second parse runs only when the comparison fails.
    for (const auto& [name, input, expected] : cases)
        EXPECT_EQ(parsed_lines(GitLogParser{}, input), expected) << name << "\n"
                                                                 << described(parsed_lines(GitLogParser{}, input));
}

TEST(VcsGitLogParser, ReadsReflogAndShortlog) {
    // Shared by three cases, so the same line is seen under the echoed reflog, without it, and
    // inside a commit.
    const std::string checkout = "a1b2c3d HEAD@{2}: checkout: moving from main to feature/x\n";
    // What the echoed command says decides how lines are read: the checkout is compacted only
    // under "git reflog". A shortlog header needs digits or nothing between its parentheses, so
    // "Dev ():" is a header and "Team (core):" is an ordinary line. Subjects are joined to their
    // header with " | ", and one that comes before any header stands alone, trimmed.
    const ParseCase cases[] = {
        {"a reflog checkout compacts under the echoed reflog",
         "git reflog\n" + checkout,
         {raw("a1b2c3d HEAD@{2}: co:main->feature/x")}},
        {"without the echo it stays", checkout, {raw("a1b2c3d HEAD@{2}: checkout: moving from main to feature/x")}},
        {"a reflog line without id",
         "git reflog\nHEAD@{0}: commit: Fix parser\n",
         {raw("HEAD@{0}: commit: Fix parser")}},
        {"a checkout without a target",
         "git reflog\nHEAD@{1}: checkout: moving from main\n",
         {raw("HEAD@{1}: checkout: moving from main")}},
        {"reflog lines inside a commit come before its summary",
         "git reflog\n" + kCommit + "Reflog: HEAD@{0}: checkout: moving from a to b\n" + checkout + "    Fix\n",
         {raw("Reflog: HEAD@{0}: co:a->b"), raw("a1b2c3d HEAD@{2}: co:main->feature/x"), raw("0123456789 Fix")}},
        {"shortlog groups",
         "git shortlog -n\nDev Example (2):\n      Fix parser\n      Add tests\n\nAnn (1):\n      Docs\n",
         {raw("Dev Example(2): Fix parser | Add tests"), raw("Ann(1): Docs")}},
        {"a subject before any header", "git shortlog\n  Fix parser\n", {raw("Fix parser")}},
        {"a count that is no number", "git shortlog\nTeam (core):\n", {raw("Team (core):")}},
        {"a header without subjects", "git shortlog -s\nDev ():\n", {raw("Dev():")}},
    };
    for (const auto& [name, input, expected] : cases)
        EXPECT_EQ(parsed_lines(GitLogParser{}, input), expected) << name << "\n"
                                                                 << described(parsed_lines(GitLogParser{}, input));
}

TEST(VcsGitLogParser, CompactsDecorationsAndCheckouts) {
    // Parentheses turn into brackets, "origin/" shortens to "o/" and "tag: " to "t:", name by
    // name; the arrow after HEAD stays.
    const std::pair<std::string, std::string> decorations[] = {
        {"(HEAD -> main, origin/main, tag: rel-1.2)", "[HEAD -> main, o/main, t:rel-1.2]"},
        {"(tag: rel-1.0)", "[t:rel-1.0]"},
        {"(HEAD -> main, origin/HEAD)", "[HEAD -> main, o/HEAD]"},
    };
    for (const auto& [input, expected] : decorations) EXPECT_EQ(compact_decoration(input), expected);
    // The two names are split at " to " with a blank on both sides. In "moving from to x" the text
    // after "from " is "to x", which holds no such separator, so the line comes back unchanged.
    // Outer blanks are trimmed.
    const std::pair<std::string, std::string> checkouts[] = {
        {" HEAD@{2}: checkout: moving from main to feature/x ", "HEAD@{2}: co:main->feature/x"},
        {"HEAD@{2}: checkout: moving from to x", "HEAD@{2}: checkout: moving from to x"},
        {"HEAD@{0}: commit: Fix", "HEAD@{0}: commit: Fix"},
        {"no separator", "no separator"},
    };
    for (const auto& [input, expected] : checkouts) EXPECT_EQ(compact_reflog_checkout(input), expected);
}

TEST(VcsGitShowParser, WritesSummaryPathsAndHunks) {
    const std::string patch =
        "diff --git a/src/x.c b/src/x.c\nindex 1a2b..3c4d\n--- a/src/x.c\n+++ b/src/x.c\n"
        "@@ -1,2 +1,2 @@\n keep\n-old\n+new\n";
    // Where the log parser writes a merge= field, this one leaves the Merge line after the
    // summary; it joins stat lines to the message instead of putting them first. The second commit
    // has a twelve-digit id and is still cut to ten. In the tag case the date read under the tag
    // fills the commit that has none of its own, but the tagger does not become its author, so no
    // @dev appears.
    const ParseCase cases[] = {
        {"a commit and its patch",
         "git show\n" + kCommit + kAuthorDate + "    Fix parser\n\n" + patch,
         {raw(kSummary + " Fix parser"), raw("DIFF://src/x.c"), raw("@@ -1,2 +1,2 @@"), raw(" keep"), raw("-old"),
          raw("+new")}},
        // The rule above the diffstat is layout.
        {"stat lines without a patch join the message",
         kCommit + kAuthorDate +
             "    Fix parser\n---\n src/x.c | 2 +-\n 1 file changed, 1 insertion(+), 1 deletion(-)\n",
         {raw(kSummary + " Fix parser src/x.c | 2 +- 1 file changed, 1 insertion(+), 1 deletion(-)")}},
        // Mended: a line git does not indent is no part of the message; it
        // stays, after the commit's line.
        {"a merge",
         kCommit + "Merge: 1a2b3c4 5d6e7f8\n" + kAuthorDate + "    Merge topic\n",
         {raw(kSummary + " Merge topic"), raw("Merge: 1a2b3c4 5d6e7f8")}},
        {"two commits",
         kCommit + "    A\n" + patch + "commit 1a2b3c4d5e6f\n    B\n+x\n",
         {raw("0123456789 A"), raw("DIFF://src/x.c"), raw("@@ -1,2 +1,2 @@"), raw(" keep"), raw("-old"), raw("+new"),
          raw("1a2b3c4d5e B"), raw("+x")}},
        // Mended: a hunk no file header opened stays where it stood.
        {"a hunk stays after its commit's summary, its lines as written",
         kCommit + "    A\n@@ -1 +1 @@\n+x\n",
         {raw("0123456789 A"), raw("@@ -1 +1 @@"), raw("+x")}},
        {"the decoration is left out", "commit " + kId + " (HEAD -> main)\n    A\n", {raw("0123456789 A")}},
        // Mended: a header whose paths are quoted stays as written.
        {"quoted paths stay as written",
         "diff --git \"a/x y\" \"b/x y\"\n+z\n",
         {raw("diff --git \"a/x y\" \"b/x y\""), raw("+z")}},
        {"a tag's header stands alone and lends its date",
         "tag v1.0\nTagger: Dev Example <dev@example.com>\nDate:   Mon Jan 5 14:03:09 2024 +0100\n\nRelease\n" +
             kCommit + "    Fix\n",
         {raw("tag v1.0"), raw("Tagger: Dev Example <dev@example.com>"), raw("Release"),
          raw("0123456789 2024-01-05 14:03:09 Fix")}},
    };
    for (const auto& [name, input, expected] : cases)
        EXPECT_EQ(parsed_lines(GitShowParser{}, input), expected) << name << "\n"
                                                                  << described(parsed_lines(GitShowParser{}, input));
    // As with the log parser, an echoed command without output gives no value.
    EXPECT_FALSE(GitShowParser{}.parse("git show\n").has_value());
}

}  // namespace
}  // namespace zantibrel::vcs_git
