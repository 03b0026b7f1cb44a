#include <gtest/gtest.h>

#include "plugins/vcs/tools/p4/status_compactors.hpp"
#include "vcs_p4_compactor_cases.hpp"

namespace zantibrel::vcs_p4 {
namespace {

using testing::expect_compacted;
using testing::expect_compacted_under_echo;

// The change decides about the revision: an entry in a numbered change keeps #3, while one in the
// default change, or with no change named, loses it. The action is looked for behind the path,
// because "address" holds "add" and "remove_user" holds "remove". Branch has no letter here, so
// only the path is left, unlike in compact_p4_files, which writes B. A leading mark of three dots
// or an ellipsis is removed, and a line of dots alone disappears.
TEST(P4StatusCompactors, Opened) {
    expect_compacted_under_echo(
        "compact_p4_opened", compact_p4_opened,
        {
            {"//depot/a.c#3 - edit default change (text)", "M://depot/a.c"},
            {"//depot/a.c#3 - edit change 12 (text)", "M://depot/a.c#3"},
            {"... //depot/b.c#1 - add default change (text)", "A://depot/b.c"},
            {"...//depot/b.c#1 - add default change (text)", "A://depot/b.c"},
            {"\u2026 //depot/b.c#1 - add default change (text)", "A://depot/b.c"},
            {"//depot/c.c#2 - delete default change (text)", "D://depot/c.c"},
            {"//depot/d.c#2 - move/rename default change (text)", "R://depot/d.c"},
            {"//depot/d.c#2 - integrate default change (text)", "I://depot/d.c"},
            {"//depot/d.c#2 - branch default change (text)", "//depot/d.c"},
            {"//depot/e.c#4 - edit on 2024/01/02 by ann@ws", "M://depot/e.c"},
            // The path's letters decide nothing.
            {"//depot/address.c#1 - edit change 3", "M://depot/address.c#1"},
            {"//depot/src/remove_user.c#2 - edit change 3 (text)", "M://depot/src/remove_user.c#2"},
            {"//depot/f.c#1 edit", "M://depot/f.c"},
            {"...\nnot a file", "not a file"},
            // Mended: a result stays.
            {"//depot/a.c#3 - edit default change (text)\nChange 4 created.\n", "M://depot/a.c\nChange 4 created."},
        });
    // An echo with only blank lines behind it returns with those blank lines.
    expect_compacted("compact_p4_opened", compact_p4_opened,
                     {
                         {"p4 opened\n\n", "p4 opened\n\n"},
                         {"//depot/a.c#3 - edit default change (text)\n//depot/b.c#3 - edit default change (text)",
                          "//depot/a.c#3 - edit default change (text)\nM://depot/a.c\nM://depot/b.c"},
                     });
}

// The action must stand as a word of its own: "-edit" joined to its dash gives no letter. An entry
// whose action has no letter, such as lock, is reduced to its path, and the revision goes in each
// case.
TEST(P4StatusCompactors, OpenedEntryTakesTheFirstActionWordThatEndsIt) {
    expect_compacted("compact_p4_opened_entry", compact_p4_opened_entry,
                     {
                         {"//depot/a.c#1 - move/rename", "R://depot/a.c"},
                         {"//depot/a.c#1 - rename", "R://depot/a.c"},
                         {"//depot/a.c#1 - integrate", "I://depot/a.c"},
                         {"//depot/a.c#1 - lock", "//depot/a.c"},
                         {"//depot/a.c#1 -edit", "//depot/a.c"},
                     });
}

// A line with a depot path takes its letter from the action behind the dash, in either form and
// any case, so both "deleted as" and "Deleting" give D. A line without one is tried in a second
// step that knows fewer words: "b.c - updated" becomes M:b.c, but "b.c - updating" stays. An
// action with no letter, such as refreshing, leaves the whole line, workspace path included.
TEST(P4StatusCompactors, SyncReadsTheLetterInTwoSteps) {
    expect_compacted_under_echo("compact_p4_sync", compact_p4_sync,
                                {
                                    {"//depot/a.c#3 - updating /ws/a.c", "M://depot/a.c"},
                                    {"//depot/b.c#1 - added as /ws/b.c", "A://depot/b.c"},
                                    {"//depot/c.c#2 - deleted as /ws/c.c", "D://depot/c.c"},
                                    {"//depot/c.c#2 - Deleting /ws/c.c", "D://depot/c.c"},
                                    {"b.c - updated", "M:b.c"},
                                    {"b.c - Added later", "A:b.c"},
                                    {"b.c - updating", "b.c - updating"},
                                    {"//depot/a.c#3 - refreshing /ws/a.c", "//depot/a.c#3 - refreshing /ws/a.c"},
                                    {"no dash", "no dash"},
                                    // Mended: the sync's result and its count stay.
                                    {"\nSync completed.\n3 files updated.\n", "Sync completed.\n3 files updated."},
                                });
}

// The phrase is compared as a whole, ignoring case and trailing blanks, so "opened for add" is not
// taken for "added for add". The revision stays, unlike in the output of sync.
TEST(P4StatusCompactors, FileActionsTakeOnlyTheExactPhrases) {
    expect_compacted_under_echo("compact_p4_file_actions", compact_p4_file_actions,
                                {
                                    {"//depot/a.c#3 - opened for edit", "M://depot/a.c#3"},
                                    {"//depot/b.c#1 - opened for add", "//depot/b.c#1 - opened for add"},
                                    {"//depot/b.c#1 - added for add", "A://depot/b.c#1"},
                                    {"//depot/c.c#2 - Deleted For Delete  ", "D://depot/c.c#2"},
                                });
    // The two entry points treat the echo differently: the outer one returns a text without any
    // action unchanged, while the one for lines drops the echo and gives just the entries.
    EXPECT_EQ(compact_p4_file_actions("p4 edit a.c\n\n"), "p4 edit a.c\n\n");
    EXPECT_EQ(compact_p4_file_action_lines("p4 edit a.c\n//depot/a.c#3 - opened for edit\n"), "M://depot/a.c#3");
}

// A line is rewritten only when it has one arrow and a depot path on both sides; both revisions
// then go. Two arrows leave it unclear where source and target meet, so such a line stays. The
// echo is dropped once an entry follows it, but a lone echo comes back with its line feed.
TEST(P4StatusCompactors, CopyAndIntegrate) {
    expect_compacted("compact_p4_copy_cmd", compact_p4_copy_cmd,
                     {
                         {"//depot/dev/a.c#1 -> //depot/main/a.c#4", "C://depot/dev/a.c -> //depot/main/a.c"},
                         {"//depot/dev/a.c#1 -> //b -> //c", "//depot/dev/a.c#1 -> //b -> //c"},
                         {"depot/dev/a.c -> //depot/main/a.c", "depot/dev/a.c -> //depot/main/a.c"},
                         {"p4 copy //a/... //b/...\n//a/x#1 -> //b/x#2\n", "C://a/x -> //b/x"},
                         {"p4 copy\n", "p4 copy\n"},
                     });
    // The entries take the same form and the same letter C as those of copy, but here the echo
    // stays above them.
    expect_compacted("compact_p4_integrate", compact_p4_integrate,
                     {
                         {"p4 integrate //a/... //b/...\n//a/x#1 -> //b/x#2\n//a/y#1 -> //b/y#1\n",
                          "p4 integrate //a/... //b/...\nC://a/x -> //b/x\nC://a/y -> //b/y"},
                     });
}

// The new path loses its revision and the old one keeps it, since the old revision tells which
// content was moved. The words "moved from" are cut only in lower case; otherwise they stay in
// front of the source, as the second case shows. Extra blanks before the source are trimmed.
TEST(P4StatusCompactors, MoveComparesItsPrefixExactly) {
    expect_compacted_under_echo(
        "compact_p4_move_cmd", compact_p4_move_cmd,
        {
            {"//depot/new.c#1 - moved from //depot/old.c#3", "R://depot/new.c <- //depot/old.c#3"},
            {"//depot/new.c#1 - Moved from //depot/old.c#3", "R://depot/new.c <- Moved from //depot/old.c#3"},
            {"//depot/b#1 - moved from   //depot/a#1\nno dash\n", "R://depot/b <- //depot/a#1\nno dash"},
        });
}

// A second line that starts with p4 stays as well, because it may be a result and not a command.
// The ==== header shrinks to DIFF and the depot path, and the --- and +++ lines that name files go
// after it; bare --- and +++ lines stay, as they may be content. Leading dots are removed, and so
// is the final line feed.
TEST(P4StatusCompactors, StatusLinesKeepTheFirstEchoInPlaceAndEveryProblem) {
    expect_compacted("compact_p4_status_lines", compact_p4_status_lines,
                     {
                         {"p4 x\np4 y\n", "p4 x\np4 y"},
                         {"p4 x\np4 sync completed.\n", "p4 x\np4 sync completed."},
                         {"p4 x\nSync completed.\n", "p4 x\nSync completed."},
                         {"==== //depot/a.c#3 - /ws/a.c ====\n--- a/x\n+++ b/x\n@@ -1 +1 @@\n-a\n+b",
                          "DIFF://depot/a.c\n@@ -1 +1 @@\n-a\n+b"},
                         {"... depotFile //depot/a.c", "depotFile //depot/a.c"},
                         {"---\n+++", "---\n+++"},
                         {"Change 4 created.\n2 files reverted.\n", "Change 4 created.\n2 files reverted."},
                         // A noise line that reports a problem stays in the report.
                         {"p4 resolve -n\n//ws/a.c - merging //depot/a.c#2\n1 conflict remaining\n",
                          "p4 resolve -n\n//ws/a.c - merging //depot/a.c#2\n1 conflict remaining"},
                         {"", ""},
                     });
}

}  // namespace
}  // namespace zantibrel::vcs_p4
