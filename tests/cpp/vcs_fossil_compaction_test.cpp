/*
 * Compares compacted fossil output with exact expected text at three depths: the entry functions
 * for AI output, the compactors for single commands, and the line tests these rest on. An entry
 * looks at the length of the text, the capability and the echoed command before a compactor
 * rewrites the lines. Lines that no rule knows are expected to stay in place, so the tables mix
 * recognised lines with near misses. The final line feed is gone from text that was compacted,
 * which is why inputs end in one and expected texts do not.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/utils/utf8.hpp"
#include "plugins/vcs/tools/fossil/command_compactors.hpp"
#include "plugins/vcs/tools/fossil/line_tests.hpp"
#include "plugins/vcs/tools/fossil/fossil_ai_compactors.hpp"
#include "vcs_darcs_fossil_test_support.hpp"

namespace zantibrel {
namespace {

using namespace testing::darcs_fossil;

// Holds the two entry shapes the timeline compactor reads: a bracketed id followed by date, time
// and bracketed user, and a date followed by a bare user and id.
constexpr std::string_view kTimeline =
    "fossil log\n[abc123] 2024-01-15 10:30 [alice] Fix bug\n2024-01-16 bob def456 Add tests\n";

// Both shapes come out in one order, id first, then date, owner and comment. For the second shape
// this moves def456 from third place to the front.
TEST(FossilEntries, LogEntryGivesOneLinePerEntryWhenTheCommandIsKnown) {
    EXPECT_EQ(vcs_fossil::compact_fossil_log_for_ai(with_capability(kTimeline)),
              "fossil log\n@abc123 2024-01-15 10:30 OW:@alice Fix bug\n@def456 2024-01-16 OW:@bob Add tests");
    // The family entry has to agree with the plain log entry, and carriage returns must leave no
    // trace in the result.
    EXPECT_EQ(vcs_fossil::compact_fossil_log_family_for_ai(with_capability(with_crlf(kTimeline))),
              vcs_fossil::compact_fossil_log_for_ai(with_capability(kTimeline)));
    // Without the capability the entries keep their wording, although the final line feed is still
    // dropped.
    EXPECT_EQ(vcs_fossil::compact_fossil_log_for_ai(without_capability(kTimeline)),
              "fossil log\n[abc123] 2024-01-15 10:30 [alice] Fix bug\n2024-01-16 bob def456 Add tests");
}

// EDITED turns into ST:M, but MISSING has no short form here, and its run of blanks before the
// path survives as well.
TEST(FossilEntries, StatusEntryKeepsAMissingFileAsItWasWritten) {
    const std::string_view status =
        "fossil status\nrepository:   repo.fossil\nEDITED     src/a.c\nMISSING    src/b.c\n";
    // Mended: the checkout summary line no longer than its count stays.
    EXPECT_EQ(vcs_fossil::compact_fossil_status_for_ai(with_capability(status)),
              "fossil status\nrepository:   repo.fossil\nST:M src/a.c\nMISSING    src/b.c");
}

TEST(FossilEntries, ShortOrEmptiedResults) {
    // The two lines take 14 and 11 bytes, 25 together, so 24 more make 49, one byte under the size
    // from which these entries start to compact. The EDITED line would become ST:M in a longer
    // text, so an unchanged result shows that the length was tested first.
    const std::string short_text = "fossil status\nEDITED a.c\n" + std::string(49 - 25, 'x');
    ASSERT_EQ(short_text.size(), 49u);
    using Entry = std::string (*)(const VcsBlockInput&);
    // The diff entry is not in this list because it has no such lower limit: the next test gives
    // it a text of 45 bytes and expects ST:M in the result.
    for (const Entry entry :
         {Entry{vcs_fossil::compact_fossil_status_for_ai}, Entry{vcs_fossil::compact_fossil_log_for_ai},
          Entry{vcs_fossil::compact_fossil_log_family_for_ai}, Entry{vcs_fossil::compact_fossil_other_for_ai}}) {
        EXPECT_EQ(entry(with_capability(short_text)), short_text);
    }
    // Mended: an undo's lines are no longer all dropped.
    EXPECT_EQ(vcs_fossil::compact_fossil_log_for_ai(
                  with_capability("fossil  undo\nUndo successful\nnothing more to see here at all\n")),
              "fossil  undo\nUndo successful\nnothing more to see here at all");
    // The compactor dropped the command line: it comes back on top.
    EXPECT_EQ(vcs_fossil::compact_fossil_log_for_ai(
                  with_capability("fossil  timeline\n[abc] 2024-01-15 10:30 [bob] fix things\n")),
              "fossil  timeline\n@abc 2024-01-15 10:30 OW:@bob fix things");
}

// The choice between status and diff is made for the whole text, but the rewriting is done line by
// line. "+XADDED line" is enough to choose status since it contains "ADDED ", yet it stays as
// written because the word does not open the line; the MODIFIED line below it becomes ST:M.
TEST(FossilEntries, DiffEntryReadsChangeWordsAsStatusAndAnyOtherDiffAsADiff) {
    EXPECT_EQ(vcs_fossil::compact_fossil_diff_for_ai(
                  with_capability("fossil diff\nIndex: src/a.c\n--- src/a.c\n+++ src/a.c\n@@ -1 +1 @@\n-old\n+new\n")),
              "fossil diff\nDIFF://src/a.c\n--- src/a.c\n+++ src/a.c\n@@ -1 +1 @@\n-old\n+new");
    // A change word anywhere, even inside a changed line, makes it status output.
    EXPECT_EQ(vcs_fossil::compact_fossil_diff_for_ai("fossil diff\n-old\n+XADDED line\nMODIFIED   b.c\n"),
              "fossil diff\n-old\n+XADDED line\nST:M b.c");
    // Words without their blank, or another word ending in "ED ", are no change words.
    EXPECT_EQ(vcs_fossil::compact_fossil_diff_for_ai("fossil diff\nDELETEDED x\nSTOPPED y\nEDITED\n@@ -1 @@\n"),
              "fossil diff\nDELETEDED x\nSTOPPED y\nEDITED\n@@ -1 @@");
}

// An entry needs a time after its date to be rewritten, and the date-first shape needs dashes and
// a comment after the id. Fields end at single blanks: in "a  b" the second field is the empty one
// between the two blanks, which is why "@abc a  OW:@u c" has two blanks before the owner.
TEST(FossilCompactors, TimelineEntries) {
    expect_compacted(
        vcs_fossil::compact_fossil_timeline,
        {
            {"fossil timeline -n 3\nfossil log\nfossil status\nUSER: bob\n[abc] 2024-01-15\n"
             "[abc] 2024-01-15 10:30 no user here\n[abc] 2024-01-15 10:30 [bob]\n[abc] a  b [u] c\n[abc no close\n"
             "2024-01-16 bob def456 Add\n2024/01/16 bob def456 Add\n2024-01-16 bob def456\n",
             // Mended: later command lines and a line of no entry stay.
             "fossil timeline -n 3\nfossil log\nfossil status\nUSER: bob\n[abc] 2024-01-15\n@abc 2024-01-15 "
             "10:30\n@abc 2024-01-15 10:30 OW:@bob\n"
             "@abc a  OW:@u c\n[abc no close\n@def456 2024-01-16 OW:@bob Add\n2024/01/16 bob def456 Add\n"
             "2024-01-16 bob def456"},
        });
}

// The one character after the user's bracket is normally a blank and is dropped unseen. Dropping
// one byte instead would leave 0xA9, the second half of the character, in front of the comment.
// The literal is split before "Comment" because its C is a hex digit and would be read as part of
// the escape.
TEST(FossilCompactors, TimelineCommentAfterAWideCharacterStaysValid) {
    // The character after the user's "]" is "é", two bytes: the comment
    // starts after all of it.
    const std::vector<CompactRow> rows = {
        {"[abc] 2024-01-15 10:30 [bob]\xC3\xA9"
         "Comment\n",
         "@abc 2024-01-15 10:30 OW:@bob Comment"},
        {"[abc] 2024-01-15 10:30 [bob]\xC3\xA9\n", "@abc 2024-01-15 10:30 OW:@bob"},
    };
    for (const CompactRow& row : rows) {
        const std::string compacted = vcs_fossil::compact_fossil_timeline(row.input);
        EXPECT_EQ(compacted, row.compacted);
        // Checked apart from the text, so a cut through a character is reported as broken UTF-8
        // and not just as a mismatch.
        EXPECT_TRUE(is_valid_utf8(compacted));
    }
}

// Full words and single letters get different forms: "MODIFIED    src/x.c" gives "ST:M src/x.c",
// while "M   a.c" gives "M:a.c". A letter counts when a blank follows it, so Makefile and AB stay,
// and a no-break space is blank enough for the D line. ADDED with nothing behind it loses its
// trailing blank but is not turned into a status.
TEST(FossilCompactors, StatusLines) {
    expect_compacted(vcs_fossil::compact_fossil_status_lines,
                     {
                         {"fossil diff\nfossil changes\nfossil status\nMODIFIED    src/x.c\nM   a.c\nMakefile\nAB\n"
                          "R  old -> new\nCONFLICT y.c\ncomment: wip\nADDED \nMISSING src/b.c\nD\xC2\xA0gone.c\n",
                          // Mended: every command line stays; a checkout line no longer
                          // than its count too.
                          "fossil diff\nfossil changes\nfossil status\nST:M src/x.c\nM:a.c\nMakefile\nAB\nR:old -> "
                          "new\nST:! y.c\ncomment: wip\nADDED\nMISSING src/b.c\nD:gone.c"},
                     });
}

// The undo compactor takes what follows the first "version " as the target, so "version a version
// b" gives "REVERT:@a version b". The command line on top also contains "version 5" and must not
// be read that way.
TEST(FossilCompactors, UndoSyncStashAndMerge) {
    expect_compacted(
        vcs_fossil::compact_fossil_undo,
        {
            {"fossil undo version 5\nReverting to version  abc123 \nversion a version b\nsome other line\n"
             "Error: cannot undo: no undo state\n",
             // Mended: a line the compactor does not know stays.
             "fossil undo version 5\nREVERT:@abc123\nREVERT:@a version b\nsome other line\nError: cannot undo: no "
             "undo state"},
        });
    // Notes are folded when their count line is shorter. That line takes 32 bytes: the short "Sync
    // with" line has 19 and stays, the long one has 62 and is replaced. The "done." at the end is
    // not added to the count, because the round trips line between them starts a new run.
    expect_compacted(vcs_fossil::compact_fossil_sync,
                     {
                         {"fossil sync\nSync with https://x\nRound-trips: 1\nPull: 3 artifacts\nPush: 0\n"
                          "Error: login failed\n",
                          // Mended: the notes stay, no longer than their count; the
                          // round trips counted are fossil's own figure.
                          "fossil sync\nSync with https://x\nRound-trips: 1\nPull: 3 artifacts\nPush: 0\nError: "
                          "login failed"},
                         {"Sync with https://x\nRound-trips: 1\ndone.\n", "Sync with https://x\nRound-trips: 1\ndone."},
                         {"fossil sync\nSync with https://fossil.example.org/home/repositories/project\nRound-trips: "
                          "1   Artifacts sent: 0  received: 3\ndone.\n",
                          "fossil sync\n(1 fossil note lines suppressed)\nRound-trips: 1   Artifacts sent: 0  "
                          "received: 3\ndone."},
                     });
    // Two notes in a row are weighed together: 16 and 5 bytes and the line feed between them make
    // 22, still under the 32 bytes of a count line.
    expect_compacted(vcs_fossil::compact_fossil_stash,
                     {{"fossil stash save -m wip\nStash changes: x\nDONE.\nsaved 1\n",
                       "fossil stash save -m wip\nStash changes: x\nDONE.\nsaved 1"}});
    // UPDATE and MERGE lines are results of the merge and not notes, so they part the "done." from
    // any other note and it is weighed alone.
    expect_compacted(vcs_fossil::compact_fossil_merge, {{"fossil merge trunk\nUPDATE src/a.c\ndone.\nMERGE src/b.c\n",
                                                         "fossil merge trunk\nUPDATE src/a.c\ndone.\nMERGE src/b.c"}});
}

// The first line picks the pass, so the "fossil status" further down in the first row changes
// nothing. In the generic pass a conflict or error gets a leading "!" in place of a status form,
// and a line that already has one is not marked twice.
TEST(FossilDispatcher, OtherCommandsGetTheGenericPass) {
    const std::vector<CompactRow> rows = {
        {"fossil info\nrepository: x\nproject-name: demo\nfossil status\nCONFLICT a.c\n!failed already\nADDED b.c\n"
         "ERROR: boom\ndone.\n",
         // Mended: the notes no longer than their count stay.
         "fossil info\nrepository: x\nproject-name: demo\nfossil status\n!CONFLICT a.c\n!failed already\nST:A "
         "b.c\n!ERROR: boom\ndone."},
        // Subcommands compare exactly: "Status" and "stat" select nothing.
        {"fossil Status\nEDITED a.c\nMISSING b.c\nlocal-root: /x\n",
         "fossil Status\nST:M a.c\nMISSING b.c\nlocal-root: /x"},
        {"fossil stat\nEDITED a.c\nMISSING b.c\nSync with x y z\n",
         "fossil stat\nST:M a.c\nMISSING b.c\nSync with x y z"},
    };
    // Guards the table itself: a row under 50 bytes would come back unchanged and test nothing of
    // the generic pass.
    for (const CompactRow& row : rows) ASSERT_GE(row.input.size(), 50u) << row.input;
    expect_compacted(
        [](std::string_view text) { return vcs_fossil::compact_fossil_other_for_ai(with_capability(text)); }, rows);
}

// Case is ignored for notes and checkout headers. "done." has to be the whole line, whereas
// "pulling from" and "stash changes:" are matched as openings with any text after them.
TEST(FossilLineTests, NoiseHeadersAndChangeWords) {
    for (const std::string_view noise : {"DONE.", "Undo Successful", "pulling from x", "stash changes: 2"}) {
        EXPECT_TRUE(vcs_fossil::is_fossil_noise_line(noise)) << noise;
    }
    // The round trips line is refused on purpose: it carries fossil's own figures, and as a note
    // it could be folded into a count.
    for (const std::string_view other : {"done", "done. twice", "Round-trips: 1"}) {
        EXPECT_FALSE(vcs_fossil::is_fossil_noise_line(other)) << other;
    }
    EXPECT_TRUE(vcs_fossil::is_fossil_checkout_header("Local-Root: /x"));
    EXPECT_FALSE(vcs_fossil::is_fossil_checkout_header("root: /x"));
    // Change words are taken in capitals and need something after them. An empty result means the
    // line is no change line, which is different from a status without a path. The run of blanks
    // after RENAMED shrinks to one.
    const std::vector<std::pair<std::string_view, std::optional<std::string>>> changes = {
        {"EDITED a.c", "ST:M a.c"}, {"RENAMED   a -> b", "ST:R a -> b"}, {"CONFLICT x", "ST:! x"},
        {"DELETED y", "ST:D y"},    {"edited a.c", std::nullopt},        {"ADDED", std::nullopt},
    };
    for (const auto& [line, status] : changes)
        EXPECT_EQ(vcs_fossil::fossil_change_to_status_line(line), status) << line;
}

}  // namespace
}  // namespace zantibrel
