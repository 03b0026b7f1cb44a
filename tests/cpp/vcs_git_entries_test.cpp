/*
 * Drives the git entry functions from raw command output to the finished text. Each entry hands
 * the text to its parser and sets the echoed command back on top, or returns the input when
 * nothing was recognised. Further tests cover the step that draws shared directories as a tree and
 * two plain text passes, for rebase lists and for the echoed tag command. Log, show, diff and
 * blame results end without a line feed, while the tree and the rebase list keep theirs.
 */
#include <gtest/gtest.h>

#include <string>

#include "plugins/vcs/tools/git/git_ai_compactors.hpp"
#include "plugins/vcs/tools/git/text_compactors.hpp"

namespace zantibrel::vcs_git {
namespace {

struct TextCase {
    std::string name;
    std::string input;
    std::string expected;
};

// The author is cut to the part of the address before "@", the date is put in numeric order
// without its zone, "origin/" becomes "o/", and the message lines are joined with a blank.
TEST(VcsGitEntries, LogFoldsACommitIntoOneLine) {
    EXPECT_EQ(compact_git_log_for_ai("git log\ncommit 0123456789abcdef0123456789abcdef01234567 (HEAD -> main, "
                                     "origin/main)\nAuthor: Dev Example <dev@example.com>\nDate:   Mon Jan 5 "
                                     "14:03:09 2024 +0100\n\n    Fix parser\n    Second line\n"),
              "git log\n0123456789 @dev 2024-01-05 14:03:09 [HEAD -> main, o/main] Fix parser Second line");
}

// Blank input has nothing to compact and must not be trimmed to an empty text. Any other text is
// normalised even when no commit is found: carriage returns, trailing blanks and the last line
// feed go.
TEST(VcsGitEntries, LogGivesBackBlankTextByteForByteAndKeepsWhatItDoesNotRecognise) {
    for (const std::string input : {"", "  \n\n"}) EXPECT_EQ(compact_git_log_for_ai(input), input) << input;
    // Mended: a line of no commit stays where it stood.
    EXPECT_EQ(compact_git_log_for_ai("git log\r\nfatal: not a git repository  \r\n\r\n"),
              "git log\nfatal: not a git repository");
}

// The log entry puts back the "git log" and "git shortlog" echoes but not "git tag", so that first
// row starts directly with the commit. In a shortlog the indented subject is pulled up behind its
// author: "Dev (1):" and "Docs" become "Dev(1): Docs".
TEST(VcsGitEntries, LogLeavesTheEchoedTagCommandToItsCaller) {
    const TextCase cases[] = {
        {"an echoed git tag line goes", "git tag\ncommit 0123456789abcdef\n    Fix\n", "0123456789 Fix"},
        // Mended: a subject opening with "#" is the user's, and stays; only a
        // rebase's list of commands holds commented help.
        {"a shortlog subject opening with # stays", "git shortlog\n#12 Fix\nDev (1):\n  Docs\n",
         "git shortlog\n#12 Fix\nDev(1): Docs"},
    };
    for (const auto& [name, input, expected] : cases) EXPECT_EQ(compact_git_log_for_ai(input), expected) << name;
}

// A show is a log entry followed by a diff, so the summary line must end where the first DIFF line
// begins. The leading blank of " keep" marks it as context and has to survive. The echo alone
// comes back with its line feed.
TEST(VcsGitEntries, ShowWritesSummaryPathAndHunk) {
    EXPECT_EQ(
        compact_git_show_for_ai("git show\ncommit 0123456789abcdef0123456789abcdef01234567\nAuthor: Dev Example "
                                "<dev@example.com>\nDate:   Mon Jan 5 14:03:09 2024 +0100\n\n    Fix parser\n\n"
                                "diff --git a/src/x.c b/src/x.c\nindex 1a2b..3c4d\n--- a/src/x.c\n+++ b/src/x.c\n"
                                "@@ -1,2 +1,2 @@\n keep\n-old\n+new\n"),
        "git show\n0123456789 @dev 2024-01-05 14:03:09 Fix parser\nDIFF://src/x.c\n@@ -1,2 +1,2 @@\n keep\n-old\n+new");
    EXPECT_EQ(compact_git_show_for_ai("git show\n"), "git show\n");
}

// Shared by the listing and tree tests: the same five paths stay a flat list under an echoed
// command and become a tree without one.
const std::string kFiveSourcePaths = "src/core/a.c\nsrc/core/b.c\nsrc/util/c.c\nsrc/main.c\nsrc/x.c\n";

TEST(VcsGitEntries, DiffListingStaysAListUnderItsEchoedCommand) {
    const TextCase cases[] = {
        {"name-only: the echoed git is the first path, so no directory is shared",
         "git diff --name-only\n" + kFiveSourcePaths,
         "git diff --name-only\nsrc/core/a.c\nsrc/core/b.c\nsrc/util/c.c\nsrc/main.c\nsrc/x.c"},
        {"name-status", "GIT DIFF --NAME-STATUS\nM\tsrc/a.c\nA\tsrc/b.c\nD\tsrc/c.c\nR100\tsrc/d.c\tsrc/e.c\n",
         "GIT DIFF --NAME-STATUS\nM src/a.c\nA src/b.c\nD src/c.c\nR src/d.c -> src/e.c"},
        {"a patch", "git diff\ndiff --git a/x.c b/x.c\n--- a/x.c\n+++ b/x.c\n@@ -1 +1 @@\n-a\n+b\n",
         "git diff\nDIFF://x.c\n@@ -1 +1 @@\n-a\n+b"},
        {"nothing recognised", "git diff\n", "git diff\n"},
    };
    for (const auto& [name, input, expected] : cases) EXPECT_EQ(compact_git_diff_for_ai(input), expected) << name;
}

// An entry with siblings below it gets a tee and passes a vertical bar down to its children; the
// last one gets a corner and passes down blanks. So "src", alone at the top, indents by three
// blanks, and "core" draws a bar before a.c and b.c.
TEST(VcsGitEntries, PathsSharingADirectoryBecomeATree) {
    const std::string tree =
        "\u2514\u2500 src\n"
        "   \u251C\u2500 core\n"
        "   \u2502  \u251C\u2500 a.c\n"
        "   \u2502  \u2514\u2500 b.c\n"
        "   \u251C\u2500 util\n"
        "   \u2502  \u2514\u2500 c.c\n"
        "   \u251C\u2500 main.c\n"
        "   \u2514\u2500 x.c\n";
    EXPECT_EQ(restructure_git_paths_as_tree(kFiveSourcePaths), tree);
    // The compiled pattern draws what the pattern compiled on every call draws.
    const TreeRestructureOptions written_out = git_listing_tree_options();
    // These texts are compared with the general function and not with a drawing, so what counts is
    // that both agree, also when an echo stands on top, a directory has few files or the
    // separators are backslashes.
    for (const std::string& text : {kFiveSourcePaths, "git diff\n" + kFiveSourcePaths, std::string("a/b\na/c\na/d\n"),
                                    std::string("lib\\x.c\nlib\\y.c\nlib\\z.c\nlib\\w.c\n")}) {
        EXPECT_EQ(restructure_git_paths_as_tree(text), restructure_as_tree(text, written_out)) << text;
    }
}

// The parser drops the echo and folds the second line of the run; the entry then sets the command
// back above the result.
TEST(VcsGitEntries, BlameFoldsARun) {
    EXPECT_EQ(compact_git_blame_for_ai("git blame x.c\n1a2b3c4d (Dev 2024-01-05 14:03:09 +0100 1) a\n"
                                       "1a2b3c4d (Dev 2024-01-05 14:03:09 +0100 2) b\n"),
              "git blame x.c\n1a2b3c4d @Dev 2024-01-05 14:03:09 1 a\n^ 2 b");
}

// Both passes return the input when removing lines would leave nothing, so a list of comments
// alone or a lone "git tag" stays whole.
TEST(VcsGitTextCompactors, CountCommentsAndLeaveTheEchoedTagCommand) {
    // Two adjacent help lines give one count line where they stood, and the blank line before them
    // stays. Line ends come out as line feeds, with one added after the last line if it had none.
    // A carriage return at the very end is not part of a line end, so it stays in front of the
    // added line feed.
    const TextCase todo[] = {
        {"comments are counted, blank lines stay",
         "pick 1a2b Fix\r\n\n  # Rebase 1a2b3c4..5d6e7f8 onto 1a2b3c4 (2 commands)\n# p, pick <commit> = use commit\n"
         "edit 3c4d Add",
         "pick 1a2b Fix\n\n(2 git rebase help lines suppressed)\nedit 3c4d Add\n"},
        // A comment no longer than its count stays as it is.
        {"a short comment stays", "pick 1a2b Fix\n# Rebase\n", "pick 1a2b Fix\n# Rebase\n"},
        {"only comments: unchanged", "# one\n  # two\n", "# one\n  # two\n"},
        {"a carriage return without a line feed stays", "pick a\r", "pick a\r\n"},
    };
    for (const auto& [name, input, expected] : todo) EXPECT_EQ(compact_git_rebase_todo_for_ai(input), expected) << name;
    const TextCase tags[] = {
        // Mended: only the echoed command on top is the caller's; a later
        // bare command is a line of the output.
        {"the echoed bare command goes in any case", "GIT TAG\nrel-1.0\n  git tag  \n", "rel-1.0\n  git tag  \n"},
        {"with arguments it stays", "git tag -l\nrel-1.0", "git tag -l\nrel-1.0"},
        {"only the command: unchanged", "git tag\n", "git tag\n"},
    };
    // Unlike the rebase pass, this one adds no line feed at the end: "rel-1.0" comes back without
    // one.
    for (const auto& [name, input, expected] : tags) {
        EXPECT_EQ(compact_redundant_git_tag_commands_for_ai(input), expected) << name;
    }
}

}  // namespace
}  // namespace zantibrel::vcs_git
