/*
 * Pins the exact text that the p4 change and diff compactors give for fixed inputs, from single
 * header fields up to a whole describe output. The field extractors come first: each returns a
 * value and the rest of the text without it, the two pieces a change header is rebuilt from.
 * Tables run through expect_compacted as written, or through expect_compacted_under_echo, which
 * puts a "p4 cmd" line above both input and expected text, so those tables leave the echo out.
 */
#include <gtest/gtest.h>

#include <string>

#include "plugins/vcs/tools/p4/change_compactors.hpp"
#include "plugins/vcs/tools/p4/diff_compactor.hpp"
#include "vcs_p4_compactor_cases.hpp"

namespace zantibrel::vcs_p4 {
namespace {

using testing::expect_compacted;
using testing::expect_compacted_under_echo;

TEST(P4ChangeFields, OnTakesTheDateAndDropsTheTime) {
    struct Case {
        const char* text;
        const char* date;
        const char* rest;
    };
    // The text before and after the field is joined with no blank between, hence "words
    // beforeafter", while blanks at the outer ends are trimmed. A time goes with its date with or
    // without seconds, but "1:30:00" with its one-digit hour is not read as a time and stays in
    // the rest. Without a date the value is empty and the text comes back whole.
    const Case cases[] = {
        {"on 2024/01/15 10:30:00 by alice@ws", "20240115", "by alice@ws"},
        {"by bob@ws on 2024/01/15 10:30 'x'", "20240115", "by bob@ws'x'"},
        {" words before on 2024/01/15 after ", "20240115", "words beforeafter"},
        {"no date here", "", "no date here"},
        {"on 2024/01/15 1:30:00 x", "20240115", "1:30:00 x"},
    };
    for (const auto& c : cases) {
        const ChangeField field = extract_change_field_on(c.text);
        EXPECT_EQ(field.value, c.date) << c.text;
        EXPECT_EQ(field.rest, c.rest) << c.text;
    }
}

TEST(P4ChangeFields, ByTakesTheUserWithoutItsClient) {
    struct Case {
        const char* text;
        const char* user;
        const char* rest;
    };
    // A user ends at "@", a blank or a quote. The client after "@" is dropped too and ends at a
    // blank or "*", not at a quote: "bob@ws'y'" leaves only "x", whereas "bob'y'" leaves "x'y'".
    const Case cases[] = {
        {"by alice@ws *pending* 'Fix'", "alice", "*pending* 'Fix'"},
        {"by alice rest", "alice", "rest"},
        {"by @ws*x*", "", "*x*"},
        {"x by bob@ws'y'", "bob", "x"},
        {"x by bob'y'", "bob", "x'y'"},
        {"nobody", "", "nobody"},
    };
    for (const auto& c : cases) {
        const ChangeField field = extract_change_field_by(c.text);
        EXPECT_EQ(field.value, c.user) << c.text;
        EXPECT_EQ(field.rest, c.rest) << c.text;
    }
}

// A header may name date and user in either order, and its description may be quoted or follow on
// tab-indented lines, which are joined by one blank. Without a starred word the status is
// "submitted"; missing fields keep their labels, so a bare "Change 9" gives "CR: OW:@".
TEST(P4ChangeCompactors, ChangesReadStatusAndDescriptionEitherWay) {
    expect_compacted_under_echo(
        "compact_p4_changes", compact_p4_changes,
        {
            {"Change 123 on 2024/01/15 10:30:00 by alice@ws *pending* 'Fix bug'",
             "CH:123 CR:20240115 OW:@alice ST:pending CM:Fix bug"},
            {"Change 9 on 2024/01/15 by a@w 'It's done '", "CH:9 CR:20240115 OW:@a ST:submitted CM:It's done"},
            {"Change 9 on 2024/01/15 by a@w 'Quoted first' *shelved*",
             "CH:9 CR:20240115 OW:@a ST:shelved CM:Quoted first"},
            {"Change 9", "CH:9 CR: OW:@ ST:submitted CM:"},
            {"Change 5 by bob@ws on 2024/01/15 10:30:00\n\n\tFix crash\n\tin parser\n",
             "CH:5 CR:20240115 OW:@bob ST:submitted CM:Fix crash in parser"},
            {"header line\nChange 1 on 2024/01/02 by a@b\nChange 2 on 2024/01/03 by c@d 'two'",
             "header line\nCH:1 CR:20240102 OW:@a ST:submitted CM:\nCH:2 CR:20240103 OW:@c ST:submitted CM:two"},
            // The confirmation that a change was made opens no record; mended:
            // it stays as written.
            {"Change 42 submitted.\nlater", "Change 42 submitted.\nlater"},
            {"Change 5 files shelved.\nChange 7 by a@b", "Change 5 files shelved.\nCH:7 CR: OW:@a ST:submitted CM:"},
        });
    // An echo with no output comes back untouched, final newline included. When the first line is
    // no p4 command it is still kept on top and also read as output, so the single change shows up
    // twice: once as written, once compacted.
    expect_compacted("compact_p4_changes", compact_p4_changes,
                     {
                         {"p4 changes\n", "p4 changes\n"},
                         {"Change 1 on 2024/01/02 by a@b 'x'\n",
                          "Change 1 on 2024/01/02 by a@b 'x'\nCH:1 CR:20240102 OW:@a ST:submitted CM:x"},
                     });
}

// The words are read by position, so an extra "on" before the date shifts the rest and the line
// stays as written, as do lines that are too short. "edit" becomes M, but "move/add" is kept as a
// word.
TEST(P4ChangeCompactors, FilelogReadsItsFixedWordPositions) {
    expect_compacted_under_echo(
        "compact_p4_filelog", compact_p4_filelog,
        {
            {"//depot/a.c\n... #3 change 42 edit 2024/01/15 by ann@ws (text) 'Fix'",
             "//depot/a.c\n#3|CH:42|M|2024-01-15|@ann@ws"},
            {"... #2 change 41 move/add 2024/01/14 by ann@ws", "#2|CH:41|move/add|2024-01-14|@ann@ws"},
            {"... #2 change 41 edit on 2024/01/14 by ann@ws", "... #2 change 41 edit on 2024/01/14 by ann@ws"},
            {"... #2", "... #2"},
            {"... #2 edit", "... #2 edit"},
        });
}

TEST(P4ChangeCompactors, ShelveKeepsItsResults) {
    EXPECT_EQ(compact_p4_shelve("p4 shelve\nShelving files for change 5.\nChange 5 files shelved.\n"),
              "p4 shelve\nShelving files for change 5.\nChange 5 files shelved.");
    // Mended: the result and a later command line are no noise.
    EXPECT_EQ(compact_p4_shelve("p4 shelve\nShelve change 5 created.\n\np4 shelve -c 5\n"),
              "p4 shelve\nShelve change 5 created.\np4 shelve -c 5");
    // Unlike the compactors, this helper leaves the echoed command out of its result.
    EXPECT_EQ(keep_p4_output_lines("p4 shelve\nkept\nSync completed.\n"), "kept\nSync completed.");
}

TEST(P4DiffCompactor, ChangeDescriptionsWithFilesAndDiffs) {
    EXPECT_EQ(compact_p4_diff_for_ai("p4 describe 123\nChange 123 by alice@ws on 2024/01/15 10:30:00\n\n\tFix bug\n\n"
                                     "Affected files ...\n\n... //depot/a.c#3 edit\n\nDifferences ...\n\n"
                                     "==== //depot/a.c#3 (text) ====\n\n@@ -1 +1 @@\n-old\n+new\n"),
              // Mended: the section titles no longer than their count stay.
              "p4 describe 123\nCH:123 CR:20240115 OW:@alice CM: Fix bug\nAffected files ...\nM://depot/a.c\n"
              "Differences ...\nDIFF://depot/a.c\n@@ -1 +1 @@\n-old\n+new");
    // The lambda pins the text form, as the entry also takes block input. The "---" and "+++"
    // lines right under a file header are dropped, but a "---" inside a hunk is a removed "--" and
    // must survive. A change header here has no ST field, and a closing quote that does not end
    // the line stays in CM.
    expect_compacted_under_echo(
        "compact_p4_diff_for_ai", [](std::string_view text) { return compact_p4_diff_for_ai(text); },
        {
            // A body runs on over blank lines until a section title or a change
            // header; mended: a header over no depot path stays as written.
            {"==== //depot/a.c#1 - /ws/a.c ====\n--- a.c\n+++ a.c\n@@ -1 +1 @@\n---\n\n-x\n==== bad ====\n"
             "==== //depot/b.c#2 - /ws/b.c ====\n+y\nDifferences ...\n+z",
             "DIFF://depot/a.c\n@@ -1 +1 @@\n---\n-x\n==== bad ====\nDIFF://depot/b.c\n+y\nDifferences ...\n+z"},
            {"before\n==== not depot ====\n//depot/b.c#1 add\n... //depot/c.c delete",
             "before\n==== not depot ====\nA://depot/b.c\nD://depot/c.c"},
            {"Change 7 on 2024/01/02 by a@b 'it' *pending*\n\tline one\nChange 8 by c@d\n\tx",
             "CH:7 CR:20240102 OW:@a CM:it' *pending* line one\nCH:8 CR: OW:@c CM: x"},
        });
    // With nothing under the echo the input is returned as it is, so the final newline survives.
    EXPECT_EQ(compact_p4_diff_for_ai("p4 diff\n"), "p4 diff\n");
}

}  // namespace
}  // namespace zantibrel::vcs_p4
