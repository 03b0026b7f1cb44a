/*
 * Feeds short hg outputs to the diff, status, commit, update, merge and shelve parsers. Most rows
 * compare the document rendered in the hg notation, which shows what a reader of the result gets.
 * Where two kinds of line would render alike, the document's line values are compared instead,
 * because the rendering cannot tell a path without a status from a raw line. A line that fits no
 * rule of its parser is expected to come through as written.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/vcs/tools/hg/parser_working_copy.hpp"
#include "vcs_hg_parser_test_support.hpp"

namespace zantibrel::vcs_hg {
namespace {

using testing::expect_hg_renderings;

// Gives the parser's lines as values. A text the parser does not recognise gives an empty vector,
// just as a document without lines would, so tests for "nothing recognised" use the renderings and
// their nullopt instead.
std::vector<VcsDocLine> lines_of(const VcsCommandParser& parser, std::string_view text) {
    const auto doc = parser.parse(text);
    return doc ? doc->lines : std::vector<VcsDocLine>{};
}

// The header's revisions move behind the path in brackets, and a date after a file name is cut
// off. In the hunk "@@ -1,3 +1,3 @@" the lines " a", " " and "" use up the three lines on both
// sides; "-b" comes after them, so it is a DiffLine and no longer a Raw line of the hunk.
TEST(HgWorkingCopyParsers, Diff) {
    // A git header takes its path from the first name less its "a/", so "b/src/x.c" in that place
    // keeps the "b/". The bare name x is not enough for a path, and that header stays as written.
    expect_hg_renderings(
        kHgDiffParser,
        {
            {"hg diff\ndiff -r 1a2b -r 3c4d src/lib.rs\n--- a/src/lib.rs\tThu Jan 01 00:00:00 1970 +0000\n"
             "+++ b/src/lib.rs\tThu Jan 01 00:00:00 1970 +0000\n@@ -1,2 +1,3 @@\n unchanged()\n-old\n+new\n",
             "hg diff\nDIFF://src/lib.rs (1a2b 3c4d)\n--- a/src/lib.rs\n+++ b/src/lib.rs\n@@ -1,2 +1,3 @@\n"
             " unchanged()\n-old\n+new\n"},
            {"diff -r 1a2b src/lib.rs\n", "DIFF://src/lib.rs (1a2b)\n"},
            {"diff -r 1a2b -r 3c4d -I x src/a.c\n", "DIFF://src/a.c (1a2b 3c4d)\n"},
            // Mended: a header that names no path stays as written.
            {"diff -r 1a2b -r 3c4d\n", "diff -r 1a2b -r 3c4d\n"},
            {"diff --git a/src/x.c b/src/x.c\n", "DIFF://src/x.c\n"},
            {"diff --git b/src/x.c b/src/x.c\n", "DIFF://b/src/x.c\n"},
            {"diff --git a/x b/x\n", "diff --git a/x b/x\n"},
            {"src/x.c | 3 ++-\n2 files changed, 3 insertions(+), 1 deletions(-)\n",
             "src/x.c | 3 ++-\n2 files changed, 3 insertions(+), 1 deletions(-)\n"},
        });
    // The lines a hunk's header counts are the diff's, as written, empty ones
    // too; other blank lines are nothing.
    EXPECT_EQ(lines_of(kHgDiffParser, "\t\n@@ -1,3 +1,3 @@\n a\n \r\n\n-b\n"),
              (std::vector<VcsDocLine>{VcsDocLine::Raw{"@@ -1,3 +1,3 @@"}, VcsDocLine::Raw{" a"}, VcsDocLine::Raw{" "},
                                       VcsDocLine::Raw{""}, VcsDocLine::DiffLine{"-b"}}));
    // A count left out of a hunk header means one line. The line that follows starts with none of
    // the hunk marks, so it is read as a stat line although the hunk is not yet filled.
    EXPECT_EQ(lines_of(kHgDiffParser, "diff --git a/x b/x\n@@ -1 +1 @@\nsrc/x.c | 3 ++-\n"),
              (std::vector<VcsDocLine>{VcsDocLine::StatusPath{"", "diff --git a/x b/x"}, VcsDocLine::Raw{"@@ -1 +1 @@"},
                                       VcsDocLine::Stat{"src/x.c | 3 ++-"}}));
}

// The echoed command is dropped in any case and with its options, as "HG STATUS --rev 2" shows.
// "hg stat" is not one of the recognised forms and stays as a line. The two blanks in "A  new.c"
// shrink to one, because the status and the path are held apart and joined again on rendering.
TEST(HgWorkingCopyParsers, Status) {
    expect_hg_renderings(kHgStatusParser, {
                                              {"hg st\nM src/a.c\n? build/out.o\n2 files changed\n",
                                               "M src/a.c\n? build/out.o\n2 files changed\n"},
                                              {"hg stat\n", "hg stat\n"},
                                              // Only the first line is the echoed command.
                                              {"HG STATUS --rev 2\nhg st -m\nhg status\n", "hg st -m\nhg status\n"},
                                              {"A  new.c\nsrc/b.c\n", "A new.c\nsrc/b.c\n"},
                                          });
    EXPECT_EQ(lines_of(kHgStatusParser, "M src/a.c\nsrc/b.c\n"),
              (std::vector<VcsDocLine>{VcsDocLine::StatusPath{"M", "src/a.c"}, VcsDocLine::StatusPath{"", "src/b.c"}}));
}

TEST(HgWorkingCopyParsers, CommitLiftsThePathLimitsInsideItsFileList) {
    // This makes 200 bytes, a length that outside the file list is too long for a path.
    const std::string long_path = "src/" + std::string(196, 'a');
    // After "committing files:" the long path and "src/a.c: x" are both taken as paths. README
    // stays raw even there, so a line in the list still has to look like a path in some way.
    EXPECT_EQ(
        lines_of(kHgCommitParser, "hg commit\ncommitting files:\nsrc/a.c\nREADME\nsrc/a.c: x\n" + long_path +
                                      "\ncommitted changeset 3:1a2b3c4d5e6f\n"),
        (std::vector<VcsDocLine>{VcsDocLine::Raw{"committing files:"}, VcsDocLine::StatusPath{"", "src/a.c"},
                                 VcsDocLine::Raw{"README"}, VcsDocLine::StatusPath{"", "src/a.c: x"},
                                 VcsDocLine::StatusPath{"", long_path}, VcsDocLine::Changeset{"3:1a2b3c4d5e6f"}}));
    // The same kinds of line without the list's header fall under the usual limits: the text after
    // the colon and the 200 bytes each make a raw line.
    EXPECT_EQ(lines_of(kHgCommitParser, "src/a.c\nsrc/a.c: modified\n" + long_path + "\n"),
              (std::vector<VcsDocLine>{VcsDocLine::StatusPath{"", "src/a.c"}, VcsDocLine::Raw{"src/a.c: modified"},
                                       VcsDocLine::Raw{long_path}}));
    // These rows fix the text and the order of the lines; whether the list is still open cannot be
    // seen in them, so the check on the last line below compares values.
    expect_hg_renderings(kHgCommitParser, {
                                              // Mended: the list's header stays where it stood.
                                              {"COMMITTING FILES:\nx.c\ncommitted changeset 1:ab\n",
                                               "COMMITTING FILES:\nx.c\nCH:1:ab\n"},
                                              {"committing files: 2\n", "committing files: 2\n"},
                                              {"committing files:\ncommitted changeset\nsrc/a.c: x\n",
                                               "committing files:\ncommitted changeset\nsrc/a.c: x\n"},
                                          });
    // "committed changeset" alone leaves the file list open.
    EXPECT_EQ(lines_of(kHgCommitParser, "committing files:\ncommitted changeset\nsrc/a.c: x\n").back(),
              VcsDocLine(VcsDocLine::StatusPath{"", "src/a.c: x"}));
}

// The full stop is taken off the changeset, so "1a2b." gives "update 1a2b". When nothing but dots
// follows the phrase there is no changeset left to name, and the line stays whole. A text that
// holds the echoed command alone gives no document.
TEST(HgWorkingCopyParsers, Update) {
    expect_hg_renderings(kHgUpdateParser, {
                                              {"hg update\nupdating to changeset 1a2b.\n"
                                               "3 files updated, 0 files merged, 0 files removed, 0 files unresolved\n"
                                               "working directory now at 3c4d\n",
                                               "update 1a2b\n3 updated, 0 merged, 0 removed, 0 unresolved\nwd 3c4d\n"},
                                              {"updating to changeset ...\nworking directory now at ..\n",
                                               "updating to changeset ...\nworking directory now at ..\n"},
                                              {"HG UPDATE\n", std::nullopt},
                                          });
}

// "merging with 4:5e6f." loses its full stop and becomes "merge 4:5e6f", while "merging with ."
// has nothing left to show and is kept. "merging src/b.c" shares the first word but names a file,
// so it must not be shortened in the same way.
TEST(HgWorkingCopyParsers, Merge) {
    expect_hg_renderings(kHgMergeParser,
                         {
                             {"hg merge\nmerging with 4:5e6f.\nAuto-merging src/a.c\nmerging src/b.c\n"
                              "1 files updated, 0 files merged, 0 files removed, 0 files unresolved\nMerge Completed\n"
                              "src/c.c\n",
                              "merge 4:5e6f\nAuto-merging src/a.c\nmerging src/b.c\n"
                              "1 updated, 0 merged, 0 removed, 0 unresolved\nMerge Completed\nsrc/c.c\n"},
                             {"auto-merging f.c\nmerging with .\n", "auto-merging f.c\nmerging with .\n"},
                         });
}

// The short form needs a name after "shelved as"; without one the line is left alone.
TEST(HgWorkingCopyParsers, Shelve) {
    expect_hg_renderings(kHgShelveParser,
                         {
                             {"hg shelve\nshelved as default\nsrc/a.c\n", "shelved: default\nsrc/a.c\n"},
                             {"shelved as\n", "shelved as\n"},
                         });
}

}  // namespace
}  // namespace zantibrel::vcs_hg
