/*
 * Checks the hg parsers for backout, rollback, tags, bookmarks, branches and phases. Each drops
 * its own echoed command, turns the messages and list rows it knows into a shorter form, and keeps
 * a line whose name or value is missing. Most rows compare rendered text; the first backout check
 * compares the document lines themselves, which also shows the kind given to each.
 */
#include <gtest/gtest.h>

#include <vector>

#include "plugins/vcs/tools/hg/parser_naming.hpp"
#include "vcs_hg_parser_test_support.hpp"

namespace zantibrel::vcs_hg {
namespace {

using testing::expect_hg_renderings;

// A "changeset:" line opens a record, and the first summary after it becomes the message. That
// closes the record, so a second summary stays as plain text, as does one with no record before
// it.
TEST(HgNamingParsers, BackoutReadsTheRecordOfTheNewChangeset) {
    const auto doc = kHgBackoutParser.parse(
        "hg backout\nbacking out changeset 3:ef01\nchangeset:   5:abcd\nuser:        ann\n"
        "summary:     Backed out changeset 3:ef01\nbacked out changeset 3:ef01\n");
    // Stops the test here when there is no document, since the next check dereferences it.
    ASSERT_TRUE(doc);
    // Comparing typed lines tells a Changeset or Message from a Raw line with similar text, which
    // the rendered form might hide.
    EXPECT_EQ(doc->lines, (std::vector<VcsDocLine>{VcsDocLine::Raw{"backout target: 3:ef01"},
                                                   VcsDocLine::Changeset{"5:abcd"}, VcsDocLine::Raw{"user:        ann"},
                                                   VcsDocLine::Message{"Backed out changeset 3:ef01"},
                                                   VcsDocLine::Raw{"backed out"}}));
    // A bare "CHANGESET:" opens a record in any case, but with a value on the same line the label
    // must be lower case, so "CHANGESET: 5:abcd" leaves the summary untouched. The changeset and
    // its message are rendered on separate lines here, not joined as in the log output.
    expect_hg_renderings(
        kHgBackoutParser,
        {
            {"summary: x\n", "summary: x\n"},
            // Mended: the record's opening label stays where it stood.
            {"CHANGESET:\nsummary: x\n", "CHANGESET:\nCM:x\n"},
            {"CHANGESET: 5:abcd\nsummary: x\n", "CHANGESET: 5:abcd\nsummary: x\n"},
            {"changeset:   5:abcd\nsummary: one\nsummary: two\n", "CH:5:abcd\nCM:one\nsummary: two\n"},
            {"backing out changeset\n", "backing out changeset\n"},
            {"Backed out changeset 3:ef01\nCHANGESET BACKED OUT\n", "Backed out changeset 3:ef01\nbacked out\n"},
        });
}

TEST(HgNamingParsers, Rollback) {
    // The completion line is shortened to "rollback" when no target came before it. Closing full
    // stops are cut from a target: "3." becomes 3, but "..." would leave nothing, so that line is
    // kept whole.
    expect_hg_renderings(kHgRollbackParser,
                         {
                             // Mended: after its target, the completion stays where it stood,
                             // no longer than a count of it.
                             {"hg rollback\nrolling back to revision 4 (undo commit)\nrollback completed\n",
                              "rollback revision 4 (undo commit)\nrollback completed\n"},
                             {"rollback completed\n", "rollback\n"},
                             {"rollback completed\nROLLBACK COMPLETED\n", "rollback\nrollback\n"},
                             {"rolling back to ...\n", "rolling back to ...\n"},
                             {"rolling back to 3.\n", "rollback 3\n"},
                         });
}

TEST(HgNamingParsers, Tag) {
    // The name must be non-empty and closed by a quote, or the line stays as written. Where the
    // echo is the sole line nothing remains, and the parser returns no document.
    expect_hg_renderings(kHgTagParser, {
                                           {"hg tag\ntag 'v1.0' created\n", "tag: v1.0 created\n"},
                                           {"tag 'v1.0'\n", "tag: v1.0\n"},
                                           {"tag ''\ntag 'v1.0\n", "tag ''\ntag 'v1.0\n"},
                                           // The echoed command with its arguments is the caller's.
                                           {"hg tag v1.0\n", std::nullopt},
                                           {"HG TAG\n", std::nullopt},
                                       });
}

TEST(HgNamingParsers, Bookmarks) {
    // The star that marks a bookmark is joined to its name whatever the blanks between them, and
    // other runs of blanks or tabs shrink to one blank.
    expect_hg_renderings(kHgBookmarksParser,
                         {
                             {"hg bookmarks\n * feature                 3:1a2b\n   stable                   2:3c4d\n",
                              "*feature 3:1a2b\nstable 2:3c4d\n"},
                             {"no bookmarks set.\n", "no bookmarks\n"},
                             {"*feature\n", "*feature\n"},
                             {"feature 3:1a2b\n", "feature 3:1a2b\n"},
                             {"*   feature\t 3:1a2b\n", "*feature 3:1a2b\n"},
                         });
}

TEST(HgNamingParsers, Branches) {
    // The inactive mark is shortened to "~" even when no revision stands before it. Other marks
    // such as "(closed)" keep their words and lose just the extra blanks.
    expect_hg_renderings(kHgBranchesParser, {
                                                {"hg branches\ndefault                      5:9f8e7d\n"
                                                 "stable                       3:1a2b (inactive)\n",
                                                 "default 5:9f8e7d\nstable 3:1a2b~\n"},
                                                {"default 5:9f8e7d\n", "default 5:9f8e7d\n"},
                                                {"x (inactive)\n", "x~\n"},
                                                {"old   2:ab   (closed)\n", "old 2:ab (closed)\n"},
                                            });
}

TEST(HgNamingParsers, Phase) {
    // The last pair of parentheses is unwrapped, so "x (a) (b)" gives "x (a) b". There must be
    // text before it and something other than blanks inside; "(draft)" and "3:1a2b ( )" each miss
    // one of these and stay.
    expect_hg_renderings(kHgPhaseParser, {
                                             {"hg phase\n3:1a2b (draft)\n", "3:1a2b draft\n"},
                                             {"x (a) (b)\n", "x (a) b\n"},
                                             {"(draft)\n", "(draft)\n"},
                                             {"3:1a2b   draft\n", "3:1a2b draft\n"},
                                             {"3:1a2b ( )\n", "3:1a2b ( )\n"},
                                         });
}

}  // namespace
}  // namespace zantibrel::vcs_hg
