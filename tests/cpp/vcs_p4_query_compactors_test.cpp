/*
 * Checks the compactors for p4 commands that query the depot: fstat, the listings, files and
 * context diffs. Each takes the whole text and returns a shorter one, which the shared helpers
 * compare with the expected text, naming the compactor under test. Fstat is the only one here that
 * gathers several lines into one; the others rewrite or drop single lines. Text that is nothing
 * but an echoed command comes back unchanged.
 */
#include <gtest/gtest.h>

#include "plugins/vcs/tools/p4/query_compactors.hpp"
#include "vcs_p4_compactor_cases.hpp"

namespace zantibrel::vcs_p4 {
namespace {

using testing::expect_compacted;
using testing::expect_compacted_under_echo;

// A depotFile line opens a record, and the fields after it join that record until the next one
// opens. A file without fields prints as its bare path, without the DF code. The ellipsis
// character stands for three dots and needs no blank behind it. A record is written only once it
// is complete, so lines without leading dots, such as "headRev 3", come out ahead of the file they
// follow, and in the form "REV: 3" with a blank.
TEST(P4QueryCompactors, FstatGathersAFilesFieldsOnOneLine) {
    expect_compacted_under_echo(
        "compact_p4_fstat", compact_p4_fstat,
        {
            // Mended: no field is dropped.
            {"... depotFile //depot/a.c\n... headRev 3\n... headType text\n... action edit\n... clientFile /ws/a.c\n",
             "DF://depot/a.c REV:3 TYPE:text action:edit clientFile:/ws/a.c"},
            {"... depotFile //depot/a.c\n\n... depotFile //depot/b.c\n... haveRev 2\n... headTime 99\n",
             "//depot/a.c\nDF://depot/b.c HAVE:2 TIME:99"},
            // Fields before any file wait for the first one.
            {"... headAction edit\n... depotFile //depot/a.c\n... headChange 7", "DF://depot/a.c ACT:edit CHANGE:7"},
            {"\u2026 depotFile //depot/a.c\n\u2026headRev 3\n... otherOpen 2\n... isMapped\n",
             "DF://depot/a.c REV:3 otherOpen:2 isMapped"},
            {"//depot/a.c ... headRev 3 depotFile x headType text action edit trailing",
             "DF://depot/a.c REV:3 DF:x TYPE:text action:edit trailing"},
            {"//depot/bare\n... depotFile //depot/a.c\nheadRev 3\naction edit\nlonely\n... headType text",
             "//depot/bare\nREV: 3\naction: edit\nlonely\nDF://depot/a.c TYPE:text"},
            // Fields of no file at the end stand on their own line.
            {"lonely\n... headRev 3\n... headType text", "lonely\nREV:3 TYPE:text"},
        });
    // When only the echo is there, the text returns with its line feed; once a field is compacted,
    // the final line feed goes.
    expect_compacted("compact_p4_fstat", compact_p4_fstat,
                     {
                         // Mended: a field of no file stands.
                         {"p4 fstat x\n... headRev 3\n", "p4 fstat x\nREV:3"},
                         {"p4 fstat x\n", "p4 fstat x\n"},
                         {"", ""},
                     });
}

// Names are matched by exact letter case, so HeadRev is not headRev. A name without a code is
// returned as it is, which lets the caller print it in the same way as a code.
TEST(P4QueryCompactors, FstatFieldCodes) {
    EXPECT_EQ(fstat_field_code("depotFile"), "DF");
    EXPECT_EQ(fstat_field_code("headChange"), "CHANGE");
    // Mended: no field is dropped; the workspace's stand by their names.
    EXPECT_EQ(fstat_field_code("action"), "action");
    EXPECT_EQ(fstat_field_code("clientFile"), "clientFile");
    EXPECT_EQ(fstat_field_code("HeadRev"), "HeadRev");
}

// Rows lose their repeated blanks and tabs, but the depot column header keeps its own spacing.
TEST(P4QueryCompactors, Listings) {
    expect_compacted_under_echo("compact_p4_depot", compact_p4_depot,
                                {
                                    // Mended: the column header no longer than its count stays.
                                    {"Depot   depottype\tdescription\nDepot  depot  2024/01/15  local  'Main'",
                                     "Depot   depottype\tdescription\nDepot depot 2024/01/15 local 'Main'"},
                                });
    expect_compacted_under_echo("compact_p4_workspaces", compact_p4_workspaces,
                                {
                                    {"Client ws1  2024/01/15 \t root /home/ann 'Created by ann.'",
                                     "Client ws1 2024/01/15 root /home/ann 'Created by ann.'"},
                                });
    expect_compacted_under_echo(
        "compact_p4_users", compact_p4_users,
        {
            {"ann <ann@example.com> (Ann Lee) accessed 2024/01/15", "ann <ann (Ann Lee) accessed 2024/01/15"},
        });
    // The listings keep noise lines: only fstat and files drop them.
    expect_compacted_under_echo("compact_p4_workspaces", compact_p4_workspaces,
                                {{"Sync completed.", "Sync completed."}});
}

// The letter replaces the action only when nothing follows it, and the revision goes with it. With
// "change 4 (text)" behind the action the whole line stays, since a letter alone would lose the
// change and the type. Letter case does not matter, and Move/Delete counts as a deletion.
TEST(P4QueryCompactors, FilesRewriteOnlyABareAction) {
    expect_compacted_under_echo(
        "compact_p4_files", compact_p4_files,
        {
            {"//depot/a.c#3 - edit", "M://depot/a.c"},
            {"//depot/a.c#3 - Move/Delete", "D://depot/a.c"},
            {"//depot/a.c#3 - branch\n//depot/b.c#1 - integrate", "B://depot/a.c\nI://depot/b.c"},
            {"//depot/a.c#3 - edit change 4 (text)", "//depot/a.c#3 - edit change 4 (text)"},
            // Mended: the count of a result stays.
            {"no dash\n2 files reverted.", "no dash\n2 files reverted."},
        });
}

// Only rows made of nothing but asterisks go, whether fifteen or four. Rows that carry a name or a
// range between their asterisks, such as "*** 1,2 ****", tell where a hunk belongs and must stay.
TEST(P4QueryCompactors, ContextDiffLosesItsRules) {
    // Mended: the old side's range stays, as the new side's does.
    expect_compacted_under_echo("compact_p4_context_diff", compact_p4_context_diff,
                                {
                                    {"*** a.c\n--- a.c\n***************\n*** 1,2 ****\n- x\n--- 1,2 ----\n+ y\n****",
                                     "*** a.c\n--- a.c\n*** 1,2 ****\n- x\n--- 1,2 ----\n+ y\n****"},
                                });
    expect_compacted("compact_p4_context_diff", compact_p4_context_diff, {{"p4 diff -dc\n", "p4 diff -dc\n"}});
}

}  // namespace
}  // namespace zantibrel::vcs_p4
