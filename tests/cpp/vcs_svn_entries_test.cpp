/*
 * Feeds svn output, usually with the echoed command line on top, to the compaction functions and
 * compares the whole text they return. Some functions take the plain string, others what
 * read_vcs_block_input makes of it, and there the route table passed along decides whether the
 * echoed command is understood. Compacted text ends without a newline, while input handed back
 * unchanged keeps its own, so the last character of an expected string tells which of the two
 * happened. Small helpers build log entries and long blame listings, and tables of input and
 * expected text cover the edge cases of each subcommand.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "plugins/vcs/tools/svn/compactors.hpp"
#include "plugins/vcs/tools/svn/svn_ai_compactors.hpp"
#include "plugins/vcs/tools/svn/parsers.hpp"
#include "vcs_block_test_support.hpp"

namespace zantibrel::vcs_svn {
namespace {

using zantibrel::testing::kVcsToolRoutes;

// Both members own their text because many rows are joined at run time from a separator or a
// helper's result. The comparison is exact, so blanks and final newlines count.
struct TextCase {
    std::string input;
    std::string expected;
};

// The newline belongs to the constant, so entries can be joined by plain concatenation.
constexpr const char* kSeparator = "------------------------------------------------------------------------\n";

// The argument starts right after the header line: a leading "\n" makes the blank line that sets
// the message apart, and a non-empty argument must end in "\n" or the closing separator would run
// into its last line. The header says "2 lines" whatever the body holds.
std::string log_entry(const std::string& after_header) {
    return std::string(kSeparator) + "r123 | alice | 2024-01-15 10:30:45 +0000 (Mon, 15 Jan 2024) | 2 lines\n" +
           after_header + kSeparator;
}

// The line must bring its own newline. A count of zero gives an empty string.
std::string repeated(const std::string& line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += line;
    return out;
}

TEST(SvnEntries, LogKeepsTheEchoedCommandOnTop) {
    // The date loses its seconds, zone and weekday, and the two message lines are joined by one
    // blank behind a single "CM:".
    const std::string expected = "svn log -l 1\nr123 | alice | 2024-01-15 10:30 | CM:Fix the parser and its tests";
    const std::string plain = "svn log -l 1\n" + log_entry("\nFix the parser\nand its tests\n");
    const std::string verbose =
        "svn log -l 1\n" + log_entry("Changed paths:\n   M /trunk/src/parser.c\n\nFix the parser\nand its tests\n");
    // Mended: a verbose entry's changed paths stand after its line.
    for (const auto& [text, compacted] :
         {std::pair{plain, expected}, std::pair{verbose, expected + "\nChanged paths:\nM /trunk/src/parser.c"}}) {
        // A log gives the same result with the route table and without it, so both calls share one
        // expected text. Only an echoed merge, tested further down, tells them apart.
        EXPECT_EQ(compact_svn_log_for_ai(read_vcs_block_input(text, kVcsToolRoutes)), compacted) << text;
        EXPECT_EQ(compact_svn_log_for_ai(read_vcs_block_input(text, std::nullopt)), compacted) << text;
    }
}

TEST(SvnEntries, EchoLineRuleAroundAParser) {
    const TextCase cases[] = {
        // Nothing recognised: the text comes back as it was, command line once.
        {"\n\n" + std::string(kSeparator) + "\n", "\n\n" + std::string(kSeparator) + "\n"},
        {" \n\t\n", " \n\t\n"},
        // The log parser keeps the lines before the first entry, the command
        // line among them, so it is not written twice.
        {"svn: E155007: x\n", "svn: E155007: x"},
        {"\n  svn log\n" + log_entry(""), "svn log\nr123 | alice | 2024-01-15 10:30"},
    };
    for (const auto& c : cases) {
        // The error row loses its final newline, which shows that the parser did read it, while
        // the rows of blanks and separators come back whole. In the last row the blank line and
        // the indent before the command go.
        EXPECT_EQ(process_parser_with_command_line(kSvnLogParser, c.input), c.expected) << c.input;
    }
    // Unlike the function in the loop, process_parser does not put the command line back on top of
    // what the parser read.
    EXPECT_EQ(process_parser(kSvnUpdateParser, "svn update\nU    a/b.c\n"), "U a/b.c");
}

TEST(SvnEntries, ParserEntriesPutTheCommandOnTop) {
    // Output order is fixed by the compactor, not by the input: the UUID stands before Revision in
    // the input but comes last here. "Schedule: normal" and the absolute URL are left out, the
    // latter with a relative URL at hand. The date keeps its seconds, unlike a log entry's.
    EXPECT_EQ(compact_svn_info_for_ai(
                  "svn info\nPath: src\nWorking Copy Root Path: /home/ann/wc\nURL: file:///srv/repo/trunk/src\n"
                  "Relative URL: ^/trunk/src\nRepository Root: file:///srv/repo\n"
                  "Repository UUID: 5e7d134a-54fb-0310-bd04-b611643e5c25\nRevision: 42\nNode Kind: directory\n"
                  "Schedule: normal\nLast Changed Author: ann\nLast Changed Rev: 40\n"
                  "Last Changed Date: 2024-03-01 09:15:00 +0100 (Fri, 01 Mar 2024)\n"),
              "svn info\n[Path] src\n[WCRoot] /home/ann/wc\nRelURL: ^/trunk/src | Repo: file:///srv/repo\n"
              "Rev: 42 | Kind: dir | Author: ann | LastRev: 40 | Date: 2024-03-01 09:15:00\n"
              "Repository UUID: 5e7d134a-54fb-0310-bd04-b611643e5c25");
    // The four lines from "Index:" to "+++" shrink to one "DIFF:" line, while the hunk header and
    // its lines stay as written.
    EXPECT_EQ(compact_svn_diff_for_ai("svn diff\nIndex: a.c\n===\n--- a.c\t(revision 1)\n+++ a.c\t(working copy)\n"
                                      "@@ -1 +1 @@\n-x\n+y\n"),
              "svn diff\nDIFF:a.c\n@@ -1 +1 @@\n-x\n+y");
    EXPECT_EQ(compact_svn_list_for_ai("svn list\ntrunk/\n"), "svn list\ntrunk/");
    // The colon of "svn:ignore" turns into "=", and the value from the next line joins the name.
    EXPECT_EQ(compact_svn_prop_for_ai("svn proplist -v a/b\nProperties on 'a/b':\n  svn:ignore\n    *.o\n"),
              "svn proplist -v a/b\nPROPS:a/b | svn=ignore *.o");
}

TEST(SvnEntries, UpdateThroughProcessParser) {
    // "Updated 1 file" and "Updated to revision 1234." begin alike but are read by different
    // rules: one keeps its count, the other becomes "r1234".
    EXPECT_EQ(process_parser(kSvnUpdateParser,
                             "svn update\nUpdating '.':\nU    src/main.c\nC    src/x.c\n"
                             "Updated 1 file\nUpdated to revision 1234.\n"),
              "Updating '.':\nU src/main.c\nC src/x.c\n1 file\nr1234");
    // With nothing below the command the parser has nothing to report, so the input comes back
    // whole, command and newline included.
    EXPECT_EQ(process_parser(kSvnUpdateParser, "svn update\n"), "svn update\n");
}

// A lone "Transmitting file data ." stays, being 24 characters against 33 for a note that counts
// one line; two such lines give way to the note. "Committed revision 43" lacks the full stop and
// is not shortened. In the last row the first line is no command, yet it is kept on top as written
// and also read as an action, so a.c appears twice.
TEST(SvnEntries, CommitKeepsPathsRevisionAndErrors) {
    const TextCase cases[] = {
        // Mended: svn's progress is counted where it stood, and a line no
        // rule reads stays.
        {"svn commit -m x\nSending        trunk/a.c\nTransmitting file data .\nCommitted revision 42.\n",
         "svn commit -m x\nM trunk/a.c\nTransmitting file data .\nr42"},
        {"svn commit -m x\nSending        trunk/a.c\nSending        trunk/b.c\nTransmitting file data ..\n"
         "Committing transaction...\nCommitted revision 42.\n",
         "svn commit -m x\nM trunk/a.c\nM trunk/b.c\n(2 svn progress lines suppressed)\nr42"},
        {"svn commit -m x\nAdding  b.c\nDeleting c.c\nCommitted revision 43\nCommitted revision    .\nSending\n",
         "svn commit -m x\nA b.c\nD c.c\nCommitted revision 43\nCommitted revision    .\nSending"},
        // A failed commit says so.
        {"svn commit -m x\nSending        a.c\nTransmitting file data .svn: E155011: Commit failed (details follow):\n"
         "svn: E155011: File '/trunk/a.c' is out of date\nsvn: E170004: Item is out of date\n",
         "svn commit -m x\nM a.c\nTransmitting file data .svn: E155011: Commit failed (details follow):\n"
         "svn: E155011: File '/trunk/a.c' is out of date\nsvn: E170004: Item is out of date"},
        {"svn commit -m 'fix error'\nCommit failed: locked\n", "svn commit -m 'fix error'\nCommit failed: locked"},
        {"svn commit -m 'fix error'\nnothing known\n", "svn commit -m 'fix error'\nnothing known"},
        {"\n\nsvn commit\nnothing known\n", "svn commit\nnothing known"},
        {"Sending a.c\n", "Sending a.c\nM a.c"},
    };
    for (const auto& c : cases) EXPECT_EQ(compact_svn_commit_for_ai(c.input), c.expected) << c.input;
}

// U in the first column is counted and its line dropped, so a.c and b.c make "2 updated"; a
// conflict is counted and its line kept too. Here the first line is kept on top but not counted:
// of two U lines without a command only b.c counts, and with no range to name, the label is
// "merge".
TEST(SvnEntries, MergeSummarisesRangeUpdatesAndConflicts) {
    const TextCase cases[] = {
        // Mended: the count is of the paths whose text was updated; a
        // property's update stays as written.
        {"svn merge ^/trunk\n--- Merging r11 through r20 into '.':\nU    a.c\nU    b.c\n U   c.c\nC    d.c\n",
         "svn merge ^/trunk\n[MERGE] r11-r20: 2 updated, 1 conflicts\n U   c.c\nC    d.c"},
        // Mended: a single revision is a range too, and every range is named.
        {"svn merge -c 5 ^/trunk\n--- Merging r5 into '.':\nU    a.c\n",
         "svn merge -c 5 ^/trunk\n[MERGE] r5: 1 updated, 0 conflicts"},
        {"svn merge -c 5,8 ^/trunk\n--- Merging r5 into '.':\nU    a.c\n--- Merging r8 into '.':\nC    b.c\n",
         "svn merge -c 5,8 ^/trunk\n[MERGE] r5,r8: 1 updated, 1 conflicts\nC    b.c"},
        // A range cut before its target stays as written.
        {"svn merge\n--- Merging r5 through r7 into '.':\n--- Merging r8 through r9\nC  x\n",
         "svn merge\n[MERGE] r5-r7: 0 updated, 1 conflicts\n--- Merging r8 through r9\nC  x"},
        // Mended: svn's mergeinfo note is counted where it stood; a status
        // line other than an update stays.
        {"svn merge ^/b\n--- Recording mergeinfo for merge of r2 through r3 into '.':\n G   .\n",
         "svn merge ^/b\n(1 svn progress lines suppressed)\n G   ."},
        {"", ""},
        {"U    a.c\nU    b.c\n", "U    a.c\n[MERGE] merge: 1 updated, 0 conflicts"},
        // Failures stay readable after the conflict lines.
        {"svn merge ^/trunk\nsvn: E195020: Cannot merge into mixed-revision working copy [3:4]\n",
         "svn merge ^/trunk\nsvn: E195020: Cannot merge into mixed-revision working copy [3:4]"},
        {"svn merge ^/trunk\n--- Merging r2 through r3 into '.':\nC    d.c\nSummary of conflicts:\n"
         "  Text conflicts: 1\n",
         "svn merge ^/trunk\n[MERGE] r2-r3: 0 updated, 1 conflicts\nC    d.c\nSummary of conflicts:\n"
         "  Text conflicts: 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(compress_merge(c.input), c.expected) << c.input;
}

TEST(SvnEntries, LogOfAnEchoedMergeTakesTheMergeSummaryWhenNotLonger) {
    const std::string merge =
        "svn merge ^/trunk\n--- Merging r11 through r20 into '.':\nU    a.c\nU    b.c\nC    d.c\n";
    // The route table lets the echoed "svn merge" be recognised, so the log entry point hands back
    // the merge summary instead of a log.
    EXPECT_EQ(compact_svn_log_for_ai(read_vcs_block_input(merge, kVcsToolRoutes)),
              "svn merge ^/trunk\n[MERGE] r11-r20: 2 updated, 1 conflicts\nC    d.c");
    // One updated path would give "[MERGE] merge: 1 updated, 0 conflicts", far longer than "U a",
    // so the input is returned untouched, final newline included.
    const std::string short_merge = "svn merge x\nU a\n";
    EXPECT_EQ(compact_svn_log_for_ai(read_vcs_block_input(short_merge, kVcsToolRoutes)), short_merge);
    // Without a capability naming svn the echoed command is unknown: the log parser reads it.
    EXPECT_EQ(compact_svn_log_for_ai(read_vcs_block_input(merge, std::nullopt)),
              "svn merge ^/trunk\n--- Merging r11 through r20 into '.':\nU    a.c\nU    b.c\nC    d.c");
}

TEST(SvnEntries, BlameSummaryOverTwentyLines) {
    // 15 and 10 lines make the 25 of the summary; the echoed command is not counted.
    const std::string blame =
        "svn blame a.c\n" + repeated("    10       dev1 int x;\n", 15) + repeated("    12       dev2 int y;\n", 10);
    EXPECT_EQ(compact_svn_blame_for_ai(blame),
              "svn blame a.c\n[ANNOTATE] 25 lines (2 contributors: r10 @dev1, r12 @dev2)\nr10 @dev1 (15 lines)\n"
              "r12 @dev2 (10 lines)");
    // Twenty annotated lines are still returned as they are. The next count up, 21, is summarised
    // in the test of other output below.
    const std::string twenty = "svn blame a.c\n" + repeated("    10       dev1 int x;\n", 20);
    EXPECT_EQ(compact_svn_blame_for_ai(twenty), twenty);
}

// A contributor is a revision together with its author, so bob counts once for each of his ten
// revisions. The headline names the first five keys in byte order, the detail lines go by falling
// count with ties in byte order, and at most ten are written.
TEST(SvnEntries, AnnotateOrdersKeysByBytesAndDetailsByCount) {
    // This first line takes the place of the command: it is kept on top and left out of the count.
    // That leaves 10 revisions of 2 lines plus 3 local ones, 23 lines in all.
    std::string eleven = "     9 ann first line\n";
    for (int rev = 10; rev < 20; ++rev) eleven += repeated("    " + std::to_string(rev) + " bob x\n", 2);
    eleven += repeated("     -          -  local edit\n", 3);
    // "r-" leads both lists: in bytes "-" sorts before the digits, and its 3 lines outnumber the 2
    // of each other key. Eleven keys against ten detail lines leave r19 for the "1 more" line.
    EXPECT_EQ(compress_annotate(eleven),
              "9 ann first line\n[ANNOTATE] 23 lines (11 contributors: r- @-, r10 @bob, r11 @bob, r12 @bob, "
              "r13 @bob)\nr- @- (3 lines)\nr10 @bob (2 lines)\nr11 @bob (2 lines)\nr12 @bob (2 lines)\n"
              "r13 @bob (2 lines)\nr14 @bob (2 lines)\nr15 @bob (2 lines)\nr16 @bob (2 lines)\nr17 @bob (2 lines)\n"
              "r18 @bob (2 lines)\n... and 1 more contributors");
    // Mended: a line that is no annotated line stays, after the summary.
    const std::string nine_and_ten = "h\n" + repeated("9 a x\n", 11) + repeated("10 a y\n", 10) + "single\n";
    // The two orders part here: by bytes "r10" comes before "r9", but r9 has 11 lines against 10
    // and so leads the details.
    EXPECT_EQ(compress_annotate(nine_and_ten),
              "h\n[ANNOTATE] 21 lines (2 contributors: r10 @a, r9 @a)\nr9 @a (11 lines)\nr10 @a (10 lines)\nsingle");
}

TEST(SvnEntries, OtherOutputGoesByItsBlockTest) {
    // 21 lines is the smallest count that gets a summary.
    const std::string blame = "svn blame a.c\n" + repeated("    10       dev1 int x;\n", 21);
    const TextCase cases[] = {
        {blame, "svn blame a.c\n[ANNOTATE] 21 lines (1 contributors: r10 @dev1)\nr10 @dev1 (21 lines)"},
        {"svn list ^/\ntrunk/\n", "svn list ^/\ntrunk/"},
        {"svn proplist a/b\nProperties on 'a/b':\n  k: v\n", "svn proplist a/b\nPROPS:a/b | k=v"},
        {"svn info\nPath: a/b\n", "svn info\n[Path] a/b"},
        {"svn cat a.c\nint x;\n", "svn cat a.c\nint x;\n"},
    };
    for (const auto& c : cases) {
        // The entry point is the same for every row, so the block itself must lead to the right
        // compaction. The "svn cat" row matches none and keeps even its final newline.
        EXPECT_EQ(compact_svn_other_for_ai(read_vcs_block_input(c.input, kVcsToolRoutes)), c.expected) << c.input;
    }
}

}  // namespace
}  // namespace zantibrel::vcs_svn
