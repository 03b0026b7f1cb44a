/*
 * Checks the bzr parsers that turn a command's output into a document of typed lines, and
 * process_parser, which renders that document to text. A parser that finds nothing returns no
 * document, and process_parser then hands the input back. Most tables compare rendered text; the
 * diff test also compares the typed lines themselves. Pull, push, merge and branch shorten their
 * results to summary words, while lines they cannot read pass through as text.
 */
#include <gtest/gtest.h>

#include <string>

#include "plugins/vcs/tools/bzr/bzr_ai_compactors.hpp"
#include "plugins/vcs/tools/bzr/parser_commands.hpp"
#include "plugins/vcs/tools/bzr/parser_lines.hpp"
#include "vcs_text_rows_test_support.hpp"

namespace zantibrel::vcs_bzr {
namespace {

using testing::expect_text_rows;

using testing::BlankRenderingParser;

// Blank text must never give an empty document: a document that renders to nothing would be
// reported as clean, as the next test shows.
TEST(BzrParsers, EveryParserGivesNoDocumentForBlankText) {
    const BzrDiffParser diff;
    const BzrPullParser pull;
    const BzrPushParser push;
    const BzrMergeParser merge;
    const BzrBranchParser branch;
    const BzrResolveParser resolve;
    // The casts give the list one element type; without them the loop could not deduce it from six
    // different pointers.
    for (const VcsCommandParser* parser :
         {static_cast<const VcsCommandParser*>(&diff), static_cast<const VcsCommandParser*>(&pull),
          static_cast<const VcsCommandParser*>(&push), static_cast<const VcsCommandParser*>(&merge),
          static_cast<const VcsCommandParser*>(&branch), static_cast<const VcsCommandParser*>(&resolve)}) {
        for (const std::string_view text : {"", " \n\r\n\t\n"}) {
            EXPECT_FALSE(parser->parse(text).has_value());
            EXPECT_EQ(process_parser(*parser, text), text);
        }
    }
}

// The heading is the first non-blank line, trimmed on both sides. Empty text has no such line, so
// the heading is empty and the answer starts with a line feed.
TEST(BzrParsers, ABlankRenderingSaysClean) {
    EXPECT_EQ(process_parser(BlankRenderingParser{}, "\n  bzr status  \r\nx\n"), "bzr status\nST:[CLEAN]");
    EXPECT_EQ(process_parser(BlankRenderingParser{}, ""), "\nST:[CLEAN]");
}

// The prefix is matched in exact case; then blanks and one plus sign may come before the digits,
// but no minus. The number has to end at a blank or at the end of the line, so "3x" gives nothing.
// 18446744073709551616 is one more than 64 unsigned bits can hold and gives no value instead of
// wrapping to 0.
TEST(BzrParsers, RevisionCounts) {
    const std::pair<std::string_view, std::optional<std::uint64_t>> rows[] = {
        {"Pulled 3 revisions.", 3},
        {"Pulled  +7", 7},
        {"Pulled -3 revisions.", std::nullopt},
        {"Pulled + revisions.", std::nullopt},
        {"Pulled 3x", std::nullopt},
        {"Pulled 18446744073709551616", std::nullopt},
        {"pulled 3", std::nullopt},
    };
    for (const auto& [line, count] : rows) EXPECT_EQ(parse_bzr_revision_count_line(line, "Pulled "), count) << line;
    EXPECT_EQ(parse_bzr_total_revisions_line("Total 10 revisions"), 10U);
    EXPECT_EQ(parse_bzr_total_revisions_line("Total"), std::nullopt);
}

// The path limit lies between these two: 216 letters plus "/b.c" make 220 characters, which stay
// raw, and one letter less is still a status path.
TEST(BzrParsers, Diff) {
    const std::string path_220 = std::string(216, 'a') + "/b.c";
    const std::string path_219 = path_220.substr(1);
    const std::pair<std::string, VcsDocLine> rows[] = {
        {path_219, VcsDocLine::StatusPath{"", path_219}},
        {path_220, VcsDocLine::Raw{path_220}},
        {"src/a.c:3", VcsDocLine::Raw{"src/a.c:3"}},
        {"--", VcsDocLine::Text{"--"}},
        {"+new  \r", VcsDocLine::Text{"+new  "}},
        {"=== modified file 'a b.c'", VcsDocLine::Raw{"=== modified file 'a b.c'"}},
    };
    // Each line is parsed alone, so the document must hold exactly one line of the expected type.
    // "+new  " keeps its blanks, since they belong to the changed content; only the carriage
    // return goes.
    for (const auto& [line, expected] : rows) {
        const auto document = BzrDiffParser{}.parse(line);
        ASSERT_TRUE(document.has_value()) << line;
        EXPECT_EQ(document->lines, std::vector<VcsDocLine>{expected}) << line;
    }
    // The echoed command, the bar of equals signs and the bare "---" are dropped, while the header
    // lines and the "index" line stay.
    expect_text_rows("BzrDiffParser", testing::rendered_by<BzrDiffParser>(&process_parser),
                     {
                         {"BZR DIFF -r 1\n=== modified file 'src/a.c'\n=====\n--- src/a.c\t2024\n+++ src/a.c\t2024\n@@ "
                          "-1,2 +1,2 @@\n-old\n+new  \n ctx\n---\nindex 1..2\n",
                          "DIFF://src/a.c\n--- src/a.c\t2024\n+++ src/a.c\t2024\n@@ -1,2 +1,2 @@\n-old\n+new  \n "
                          "ctx\nindex 1..2"},
                     });
}

// The counts are collected over the whole text and written first, wherever they stood: total 10
// and pulled 3 give "pull 3/10 revs" in either order. A repeated count replaces the earlier one,
// so 2 and then 4 give 4. "-3" is no count, so that line stays and no summary is written.
TEST(BzrParsers, PullSummaryComesFirst) {
    expect_text_rows(
        "BzrPullParser", testing::rendered_by<BzrPullParser>(&process_parser),
        {
            {"bzr pull\nTotal 10 revisions\nNow on   revision 10.\nPulled +3 revisions.\n",
             "pull 3/10 revs\nNow on revision 10."},
            {"Pulled 3 revisions.\nTotal 10 revisions\n", "pull 3/10 revs"},
            {"Pulled 2\nPulled 4\n", "pull 4 revs"},
            {"Total 9\n", "total 9 revs"},
            {"BZR PULL\nbzr pull --overwrite\nPulled -3 revisions.\n", "bzr pull --overwrite\nPulled -3 revisions."},
        });
}

// The target comes from the first command line and joins the summary: "push: no remote -> lp:x"
// when the remote is missing, otherwise "push lp:x". Other lines follow with their runs of blanks
// reduced to one.
TEST(BzrParsers, PushSummaryComesFirst) {
    expect_text_rows("BzrPushParser", testing::rendered_by<BzrPushParser>(&process_parser),
                     {
                         {"bzr push\nNo remote branch to push to.\n", "push: no remote"},
                         // Mended: a hint no longer than its count stays; a later command
                         // line stays where it stood; the echoed command is read in any case.
                         {"bzr push lp:x\nNO REMOTE BRANCH TO PUSH TO.\nTo push to a branch, use:\n",
                          "push: no remote -> lp:x\nTo push to a branch, use:"},
                         {"bzr push lp:x\nbzr push  lp:y \nPushed up to revision 5.\n",
                          "push lp:x\nbzr push lp:y\nPushed up to revision 5."},
                         {"BZR PUSH lp:x\n", "push lp:x"},
                     });
}

// The source is copied as it stands after the colon, so its three blanks remain in "merge
// ../trunk". The "M" line keeps its inner blanks too, while "+N  b.c" shrinks to one.
TEST(BzrParsers, Merge) {
    expect_text_rows(
        "BzrMergeParser", testing::rendered_by<BzrMergeParser>(&process_parser),
        {
            {"bzr merge\nMerging from:   ../trunk\n M  src/a.c\n+N  b.c\nAll changes applied successfully.\n",
             "merge   ../trunk\nM  src/a.c\n+N b.c\napplied"},
            // Mended: a "Merging from:" line naming no source stays.
            {"Merging from: \nMerging from:\t\nsrc/a.c\nText conflict in b.c\n",
             "Merging from:\nMerging from:\nsrc/a.c\nText conflict in b.c"},
        });
}

// The summary replaces "Branched 42 revisions." in place; with "x" for the number the line stays
// whole.
TEST(BzrParsers, Branch) {
    expect_text_rows("BzrBranchParser", testing::rendered_by<BzrBranchParser>(&process_parser),
                     {
                         // Mended: a later command line stays where it stood.
                         {"bzr branch lp:a\nsome   note\nBranched 42 revisions.\nbzr branch lp:b ../b\n",
                          "branch lp:a\nsome note\n42 revs\nbzr branch lp:b ../b"},
                         {"Branched x revisions.\n", "Branched x revisions."},
                     });
}

// Only a path below "Resolved conflicts in:" gets "ST:resolved", and an empty line does not close
// the list. The first "a.c" stands before that heading and "src/b.c" comes after a command line,
// so both stay plain.
TEST(BzrParsers, Resolve) {
    expect_text_rows(
        "BzrResolveParser", testing::rendered_by<BzrResolveParser>(&process_parser),
        {
            {"a.c\nbzr resolve\nResolved conflicts in:\n\n  a.c\nBZR RESOLVE\n  src/b.c\nnot a path here\nc.c\n",
             // Mended: command lines after the first stay, and end the list.
             "a.c\nbzr resolve\nST:resolved a.c\nBZR RESOLVE\nsrc/b.c\nnot a path here\nc.c"},
        });
}

}  // namespace
}  // namespace zantibrel::vcs_bzr
