/*
 * Exercises the cvs text passes from the bottom up: tests on single lines, then one pass per
 * subcommand, then compact_cvs_output, which picks a pass from the echoed command. The passes
 * share a few habits: status letters gain an "ST:" prefix, field lines are squeezed, and routine
 * notes are replaced by a count only when that count is the shorter text. Most tests are tables of
 * input and exact expected output, so a changed blank or line order shows up as a failure.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "plugins/vcs/tools/cvs/block_compactor.hpp"
#include "plugins/vcs/tools/cvs/command_compactors.hpp"
#include "plugins/vcs/tools/cvs/line_tests.hpp"
#include "vcs_text_rows_test_support.hpp"

namespace zantibrel::vcs_cvs {
namespace {

using testing::expect_text_rows;

// A line is noise by its whole shape, not by a word in it: "done" matches in any case but "done."
// does not, and "cvs update: conflicts found in a.c" has the prefix of a progress note yet must be
// kept.
TEST(CvsLineTests, NoiseIsProgressAndRoutineMessagesInAnyCase) {
    const std::pair<std::string_view, bool> rows[] = {
        {"cvs update: Updating .", true},
        {"cvs server: Examining src", true},
        {"cvs status: Examining .", true},
        // Mended: cvs names the directory its walk enters in a message of
        // its own; another tool's line that mentions updating is none.
        {"UPDATING sub", false},
        {"INFO updating cache index", false},
        {"cvs update: conflicts found in a.c", false},
        {"updating", false},
        {"done", true},
        {"DoNe", true},
        {"done.", false},
        {"Checking in a.c;", true},
        {"CHECKING IN a.c", true},
        {"cvs tag: Tagging src", true},
        {"New directory `x' -- ignored", true},
        {"Annotations for a.c", true},
        {"You have no outstanding edits to a.c", true},
        // Mended: a count is no routine note.
        {"3 Files Updated", false},
        {"files updated: 3", false},
        {"M a.c", false},
    };
    for (const auto& [line, noise] : rows) EXPECT_EQ(is_cvs_noise_line(line), noise) << line;
}

// The line is trimmed before it is read, so "  M   a.c  " gives "ST:M a.c", while "M  " shrinks to
// a lone letter with no rest and gives nothing. The letter must be followed by a blank, not a tab,
// which also rules out "MM a.c". D and X are not status letters here, even with a path behind
// them.
TEST(CvsLineTests, StatusLetterLineNeedsALetterABlankAndARest) {
    const std::pair<std::string_view, std::optional<std::string>> rows[] = {
        {"C b.c", "ST:C b.c"},         {"? new.txt", "ST:? new.txt"}, {"  M   a.c  ", "ST:M a.c"},
        {"P sub/x.c", "ST:P sub/x.c"}, {"D a.c", std::nullopt},       {"X a.c", std::nullopt},
        {"M\ta.c", std::nullopt},      {"M  ", std::nullopt},         {"MM a.c", std::nullopt},
    };
    for (const auto& [line, expected] : rows) EXPECT_EQ(format_cvs_status_line(line), expected) << line;
}

// Only tabs and plain blanks are squeezed. No-break spaces pass through untouched, unlike in
// CvsUpdateParser, where they separate words.
TEST(CvsLineTests, SqueezeMakesTabsAndBlankRunsOneBlank) {
    const std::pair<std::string_view, std::string_view> rows[] = {
        {"Working revision:\t1.2", "Working revision: 1.2"},
        {"a  \t  b", "a b"},
        {" \t x  ", "x"},
        {"a\u00A0\u00A0b", "a\u00A0\u00A0b"},
    };
    for (const auto& [line, expected] : rows) EXPECT_EQ(squeeze_cvs_line(line), expected) << line;
}

// The count "(2 cvs note lines suppressed)" takes 29 bytes. "cvs tag: Tagging ." takes 18, so it
// stays as written; the two long Tagging lines take 42 each, so the count replaces them. Lines
// that are neither a note nor a status line, such as the abort message or "W b.c : not tagged",
// must come through, since they tell the reader that the tag failed.
TEST(CvsCommandCompactors, Tag) {
    expect_text_rows(
        "compact_cvs_tag_output", compact_cvs_tag_output,
        {
            // Mended: cvs's notes stand where they stood, as written where they
            // are no longer than their count; every other line stays.
            {"cvs tag rel-1\ncvs tag: Tagging .\nT a.c\nT  src/b.c \n",
             "cvs tag rel-1\ncvs tag: Tagging .\nST:T a.c\nST:T src/b.c"},
            {"cvs tag rel-1\ncvs tag: Tagging src/main/java/com/example\ncvs tag: Tagging src/test/java/com/example\n"
             "T a.c\n",
             "cvs tag rel-1\n(2 cvs note lines suppressed)\nST:T a.c"},
            {"cvs tag rel-1\ncvs tag: Tagging .\n", "cvs tag rel-1\ncvs tag: Tagging ."},
            {"cvs tag rel-1\nU a.c\nsome chatter\n", "cvs tag rel-1\nST:U a.c\nsome chatter"},
            {"cvs tag rel-1\nT a.c\ncvs tag: cannot lock b.c\nW b.c : not tagged\ncvs [tag aborted]: "
             "correct the above errors first!\n",
             "cvs tag rel-1\nST:T a.c\ncvs tag: cannot lock b.c\nW b.c : not tagged\ncvs [tag aborted]: correct the "
             "above errors first!"},
            {"cvs tag rel-1\ncvs tag: Updating . failed\n", "cvs tag rel-1\ncvs tag: Updating . failed"},
        });
}

TEST(CvsCommandCompactors, Commit) {
    expect_text_rows(
        "compact_cvs_commit_output", compact_cvs_commit_output,
        {
            {"cvs commit\nChecking in a.c;\n1.3\nok\n", "cvs commit\nCM:a.c@1.3 ok"},
            {"cvs commit\nChecking in a.c;\nnew revision: 1.3\n", "cvs commit\nCM:a.c@? new revision: 1.3"},
            {"cvs commit\nChecking in a.c;\n1.\nok\n", "cvs commit\nCM:a.c@? 1.\nok"},
            {"cvs commit\n1.4\nChecking in a.c;\nok\n", "cvs commit\nCM:a.c@1.4 ok"},
            // Mended: each entry stands, the last one too.
            {"cvs commit\nChecking in a.c;\n1.5\nChecking in b.c;;\nok\n", "cvs commit\nCM:a.c@1.5\nCM:b.c@? ok"},
            {"cvs commit\nChecking in a.c;\n", "cvs commit\nCM:a.c@?"},
            {"cvs commit\nchecking in a.c;\nok\n", "cvs commit\nchecking in a.c;\nok"},
            {"cvs commit\nChecking in a.c;\ncvs commit: later\nok\n", "cvs commit\nCM:a.c@? cvs commit: later\nok"},
            {"cvs commit -m x\ncvs commit: Up-to-date check failed for `a.c'\ncvs [commit aborted]: correct "
             "above errors first!\n",
             "cvs commit -m x\ncvs commit: Up-to-date check failed for `a.c'\ncvs [commit aborted]: correct "
             "above errors first!"},
            {"cvs commit\nerror: disk full\n", "cvs commit\nerror: disk full"},
        });
}

// Rules of "=" are dropped from eight characters up, so the row with seven and then eight keeps
// only the first. Known fields get short labels and known status texts short codes, such as "Needs
// Patch" to NP. Lines that look like tag and revision pairs are squeezed, but free text such as
// "some   text" keeps its inner blanks.
TEST(CvsCommandCompactors, StatusShortensFieldsAndStatusTexts) {
    expect_text_rows(
        "compact_cvs_status_output", compact_cvs_status_output,
        {
            {"cvs status a.c\n===================================================================\nFile: "
             "a.c             \tStatus: Locally Modified\n\n   Working revision:\t1.2\n   Repository "
             "revision:\t1.2\t/cvsroot/a.c,v\n   Sticky Tag:\t\t(none)\n   Sticky Date:\t\t(none)\n   Sticky "
             "Options:\t(none)\n",
             "cvs status a.c\nFile: a.c Status: M\nWR: 1.2\nRR: 1.2 /cvsroot/a.c,v\nTag: (none)\nDate: "
             "(none)\nOpts: (none)"},
            {"cvs status\nFile: b.c Status: Up-to-date\nFile: c.c Status: Needs Patch\n",
             "cvs status\nFile: b.c Status: OK\nFile: c.c Status: NP"},
            {"cvs status\n=======\n========\n", "cvs status\n======="},
            {"cvs status\nv1.2   x\nHEAD  1.2\nrelease\t\t1\nsome   text\n",
             "cvs status\nv1.2 x\nHEAD 1.2\nrelease 1\nsome   text"},
            {"cvs status\nM a.c\ncvs status: Examining .\n", "cvs status\nST:M a.c\ncvs status: Examining ."},
            {"cvs status\ncvs status: cannot find b.c\n", "cvs status\ncvs status: cannot find b.c"},
        });
}

// The shortened "No edits:" form needs the capital "You". The lower-case line is still a note,
// because the noise test ignores case, and at 36 bytes it is longer than its 29-byte count, so the
// count stands in for it. In the middle row the two notes take 27 bytes together and stay.
TEST(CvsCommandCompactors, UneditKeepsLaterCommandLines) {
    expect_text_rows("compact_cvs_unedit_output", compact_cvs_unedit_output,
                     {
                         {"cvs unedit a.c\nYou have no outstanding edits to  a.c\ncvs unedit: x\n",
                          "cvs unedit a.c\nNo edits: a.c\ncvs unedit: x"},
                         {"cvs unedit\ncvs unedit: Updating .\ndone\n", "cvs unedit\ncvs unedit: Updating .\ndone"},
                         {"you have no outstanding edits to a.c\n", "(1 cvs note lines suppressed)"},
                     });
}

// Header and date lines are squeezed, while the commit message keeps its own spacing, as "Fix
// bug" shows. Long rules of dashes or equal signs go; the seven dashes in the second row are too
// short to be one and stay. A warning from cvs log stays as well.
TEST(CvsCommandCompactors, Log) {
    expect_text_rows(
        "compact_cvs_log_output", compact_cvs_log_output,
        {
            {"cvs log a.c\nRCS file: /r/a.c,v\nWorking file: a.c\nhead: 1.2\nbranch:\nbranches:  1.2.2;\nsymbolic "
             "names:\n"
             "----------------------------\nrevision 1.2\ndate: 2024/01/15 10:30:00;  author: bob;  state: Exp;  "
             "lines: "
             "+1 -1\nFix   bug\n=============\n",
             // Mended: the file's header stands, squeezed ("total revisions: 5;
             // selected revisions: 5" is the tool's own count); a rule is layout.
             "cvs log a.c\nRCS file: /r/a.c,v\nWorking file: a.c\nhead: 1.2\nbranch:\nbranches: 1.2.2;\nsymbolic "
             "names:\nrevision 1.2\ndate: 2024/01/15 10:30:00; author: bob; state: Exp; lines: +1 -1\nFix   bug"},
            {"cvs log\n-------\nM a.c\ncvs log: warning: b.c is not registered\ncvs log: Logging .\n",
             "cvs log\n-------\nST:M a.c\ncvs log: warning: b.c is not registered\ncvs log: Logging ."},
        });
}

// Texts under 30 bytes skip every pass and come back byte for byte, final line feed included. One
// more byte in front is enough to run a pass, which shows in the lost line feed.
TEST(CvsBlockCompactor, ShortTextsComeBackUnchanged) {
    const std::string short_noise = "Updating ab\nUpdating cd\ndone\n";
    // Pins the sample just under the limit; if its text is edited, the two expectations below no
    // longer sit on either side of it.
    ASSERT_EQ(short_noise.size(), 29U);
    EXPECT_EQ(compact_cvs_output(short_noise), short_noise);
    // Mended: lines that only mention updating are no notes of cvs's, and stay.
    EXPECT_EQ(compact_cvs_output("x" + short_noise), "xUpdating ab\nUpdating cd\ndone");
}

// Update, checkout and edit lines come out with the status pass's short forms, and tag lines with
// their "ST:" prefix. For annotate, only the part before the colon is squeezed, so the spacing of
// the annotated source line survives.
TEST(CvsBlockCompactor, SubcommandChoosesThePass) {
    // The routes let the echoed command be recognised; without them the same update text takes the
    // general pass, as the next test shows.
    const auto with_routes = [](std::string_view text) {
        return compact_cvs_output(read_vcs_block_input(text, testing::kVcsToolRoutes));
    };
    expect_text_rows(
        "compact_cvs_output", with_routes,
        {
            {"cvs update -d\ncvs update: Updating .\nU a.c\nC b.c\ncvs update: conflicts found in b.c\n",
             "cvs update -d\ncvs update: Updating .\nST:U a.c\nST:C b.c\ncvs update: conflicts found in b.c"},
            {"cvs checkout m\ncvs checkout: Updating m\nU m/a.c\n",
             "cvs checkout m\ncvs checkout: Updating m\nST:U m/a.c"},
            {"cvs edit a.c\nFile: a.c Status: Up-to-date\n", "cvs edit a.c\nFile: a.c Status: OK"},
            {"cvs tag rel\nT a.c\nT b.c\nchatter\n", "cvs tag rel\nST:T a.c\nST:T b.c\nchatter"},
            // The table is exact: "Status" is no "status", so the general pass runs.
            {"cvs Status a.c\nFile: a.c Status: Up-to-date\n", "cvs Status a.c\nFile: a.c Status: Up-to-date"},
            {"cvs annotate a.c\nAnnotations for a.c\n1.1   (bob  01-Jan-24):  x\n",
             "cvs annotate a.c\nAnnotations for a.c\n1.1 (bob 01-Jan-24):  x"},
        });
}

// The general pass puts "!" before a line that reports a conflict, error or failure, in any letter
// case, and does not add a second one where the line already starts with it. Such a line keeps its
// inner blanks, as "!error:   x" does, whereas "!note   y" names no problem and is squeezed.
TEST(CvsBlockCompactor, GeneralPassMarksProblemsAndSqueezes) {
    expect_text_rows(
        "compact_cvs_output",
        [](std::string_view text) { return compact_cvs_output(read_vcs_block_input(text, std::nullopt)); },
        {
            {"cvs update -d\ncvs update: Updating .\nU a.c\nC b.c\ncvs update: conflicts found in b.c\n",
             "cvs update -d\ncvs update: Updating .\nST:U a.c\nST:C b.c\n!cvs update: conflicts found in b.c"},
            {"cvs foo\ncvs server:   x    y\nhead: 1.2\n========\n=======\n",
             "cvs foo\ncvs server: x y\nhead: 1.2\n======="},
            {"cvs foo\nMerge CONFLICT in a.c\n!error:   x\nrcsmerge failed\n!note   y\n",
             "cvs foo\n!Merge CONFLICT in a.c\n!error:   x\n!rcsmerge failed\n!note y"},
            {"Updating a\nUpdating b\nUpdating c\nUpdating d\n", "Updating a\nUpdating b\nUpdating c\nUpdating d"},
        });
}

// Each Index line allows one following "---" or "+++" header to be dropped, since it repeats the
// file name. In the first row "--- a.c" uses that up and "+++ a.c" stays; in the third, "+++ b.c"
// is the first header after its Index line and goes. With no Index line both headers stay, as
// nothing else names the file. Content lines such as "-b" or a lone "+" must never be taken for
// headers.
TEST(CvsBlockCompactor, DiffPassDropsOneHeaderPerIndexLine) {
    expect_text_rows(
        "compact_cvs_diff_output", compact_cvs_diff_output,
        {
            {"cvs diff -u\nIndex: a.c\n===================================================================\n"
             "RCS file: /r/a.c,v\n--- a.c\t1.2\n+++ a.c\t(working)\n@@ -1 +1 @@\n-old\n+new\n",
             "cvs diff -u\nIndex: a.c\nRCS file: /r/a.c,v\n+++ a.c\t(working)\n@@ -1 +1 @@\n-old\n+new"},
            {"--- a.c\n+++ a.c\n-x\n", "--- a.c\n+++ a.c\n-x"},
            {"cvs diff\nIndex: a.c\n--- a.c\nIndex: b.c\n+++ b.c\n", "cvs diff\nIndex: a.c\nIndex: b.c"},
            {"cvs diff\ncvs diff: Diffing .\ncvs diff: cannot find b.c\n+a\n",
             "cvs diff\ncvs diff: Diffing .\ncvs diff: cannot find b.c\n+a"},
            {"a\n-b\n+\n", "a\n-b\n+"},
        });
}

}  // namespace
}  // namespace zantibrel::vcs_cvs
