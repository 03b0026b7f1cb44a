/*
 * Checks the hg parsers for commands that work on files, settings, repository checks and
 * summaries. Each table feeds a text to one parser and compares the rendered result, and purge
 * also has its typed lines compared. The parsers drop their own echo, rewrite the lines that fit a
 * known pattern and keep the rest, though they differ in whether a kept line has its runs of
 * blanks squeezed. Rows that look alike under two parsers may therefore have different answers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "plugins/vcs/tools/hg/parser_other.hpp"
#include "vcs_hg_parser_test_support.hpp"

namespace zantibrel::vcs_hg {
namespace {

using testing::expect_hg_renderings;

TEST(HgOtherParsers, CopyAndMove) {
    // The split is at the first " to ", so "a to b to c" gives the source a and the target "b to
    // c". A file name that itself contains " to " is thus cut at its first occurrence.
    expect_hg_renderings(kHgCopyParser, {
                                            {"hg copy\ncopying a.txt to b.txt\n", "copy a.txt -> b.txt\n"},
                                            {"copying a.txt\n", "copying a.txt\n"},
                                            {"copying a to b to c\n", "copy a -> b to c\n"},
                                            {"Copying a to b\n", "Copying a to b\n"},
                                        });
    // Trimming removes the blank after "to" before the split is tried, so a move without a target
    // finds no separator and is kept.
    expect_hg_renderings(kHgMoveParser, {
                                            {"hg move\nmoving old/x.c to new/x.c\n", "move old/x.c -> new/x.c\n"},
                                            {"moving x.c to \n", "moving x.c to\n"},
                                        });
}

TEST(HgOtherParsers, PurgeMarksRemovedPaths) {
    const auto doc =
        kHgPurgeParser.parse("hg purge\nremoved: build/out.o\nremoved: README\nremoved:\nremoving file x.c\n");
    ASSERT_TRUE(doc);
    // "build/out.o" becomes a status path with the letter D, while README, with neither slash nor
    // dot, stays raw. An empty path and the "removing file" wording stay raw too.
    EXPECT_EQ(doc->lines,
              (std::vector<VcsDocLine>{VcsDocLine::StatusPath{"D", "build/out.o"}, VcsDocLine::Raw{"removed: README"},
                                       VcsDocLine::Raw{"removed:"}, VcsDocLine::Raw{"removing file x.c"}}));
    expect_hg_renderings(kHgPurgeParser, {{"removed: build/out.o\n", "D build/out.o\n"}});
}

TEST(HgOtherParsers, PathsAndConfigJoinKeyAndValue) {
    // The first equals sign divides key from value and later ones belong to the value, so "a = b =
    // c" gives "a=b = c". A path without a value is left as it stands.
    expect_hg_renderings(kHgPathsParser, {
                                             {"hg paths\ndefault = ../upstream\n", "default=../upstream\n"},
                                             {"default =\n", "default =\n"},
                                             {"a = b = c\n", "a=b = c\n"},
                                             {"odd   line\n", "odd line\n"},
                                         });
    // An empty value is accepted here, unlike for paths: "ui.editor =" becomes "ui.editor=". A
    // missing key still keeps the line. Section headers keep their inner blanks, while other lines
    // have theirs squeezed.
    expect_hg_renderings(kHgConfigParser, {
                                              {"hg config\n[ui]\nui.editor = vi\n", "[ui]\nui.editor=vi\n"},
                                              {"[ a  b ]\n", "[ a  b ]\n"},
                                              {"ui.editor =\n", "ui.editor=\n"},
                                              {"= x\n", "= x\n"},
                                              {"no   equals here\n", "no equals here\n"},
                                          });
}

TEST(HgOtherParsers, VerifyCollapsesOnlyACleanCheck) {
    // Two progress lines of 19 and 47 characters give way to a note of 39, while a single
    // "checking changesets" is shorter than such a note and stays. A finding may hide in a line
    // that starts like progress, as in "checking files: error in x.c", or in the summary itself,
    // so the opening words are not enough to call a line harmless.
    expect_hg_renderings(
        kHgVerifyParser,
        {
            // Mended: the progress the summary stands for is counted where it
            // stood, and every summary stays.
            {"hg verify\nchecking changesets\nverified 5 changesets\nverified 6 changesets\n",
             "checking changesets\nverified 5 changesets\nverified 6 changesets\n"},
            {"checking changesets\ncrosschecking files in changesets and manifests\nverified 6 changesets\n",
             "(2 hg verify progress lines suppressed)\nverified 6 changesets\n"},
            {"checking changesets\n4 files, 6 changesets\n", "checking changesets\n4 files, 6 changesets\n"},
            {"Verified 5\n", "Verified 5\n"},
            // A finding next to the summary keeps every line.
            {"hg verify\nchecking changesets\nverified 6 changesets\n2 integrity errors encountered!\n",
             "checking changesets\nverified 6 changesets\n2 integrity errors encountered!\n"},
            {"checking manifests\n warning: orphan revlog 'data/x.i'\nverified 6 changesets\n",
             "checking manifests\nwarning: orphan revlog 'data/x.i'\nverified 6 changesets\n"},
            {"checking files: error in x.c\nverified 6 changesets\n",
             "checking files: error in x.c\nverified 6 changesets\n"},
            {"verified 6 changesets, 1 error\n", "verified 6 changesets, 1 error\n"},
            {"a.c@3: unknown parent\nverified 6 changesets\n", "a.c@3: unknown parent\nverified 6 changesets\n"},
        });
}

TEST(HgOtherParsers, IdentifyKeepsEveryLine) {
    // The echo is recognised under the full name in any case, so "hg id" is kept as content. Inner
    // blanks survive as well.
    expect_hg_renderings(kHgIdentifyParser, {
                                                {"hg id\n1a2b3c tip\n", "hg id\n1a2b3c tip\n"},
                                                {"HG IDENTIFY\n1a2b3c  tip\n", "1a2b3c  tip\n"},
                                            });
}

TEST(HgOtherParsers, Archive) {
    // Known labels lose the blank after the colon and have their values squeezed, and an archive
    // label without a value still becomes "archive:". Lines with no known label keep their blanks.
    expect_hg_renderings(kHgArchiveParser, {
                                               {"hg archive\narchive created: ../proj.tar\nfiles: 4\nsize:   12   KB\n",
                                                "archive:../proj.tar\nfiles:4\nsize:12 KB\n"},
                                               {"archive created:\n", "archive:\n"},
                                               {"other  line\n", "other  line\n"},
                                           });
}

TEST(HgOtherParsers, Summarize) {
    // The first colon ends the key, so the one in "5:9f8e7d" stays in the value. A lower-case key
    // is joined with "=", while "Parent" is lowered and keeps its colon; "Branch" gets the short
    // form "BR:". The echo dropped is "hg summarize", so "hg summary" passes through as text.
    expect_hg_renderings(
        kHgSummarizeParser,
        {
            {"hg summarize\nparent: 5:9f8e7d tip\nBranch: default\ncommit: (clean)\nphases:  3 draft\n",
             "parent=5:9f8e7d tip\nBR:default\ncommit=(clean)\nphases=3 draft\n"},
            {"Parent:  5:9f8e7d   tip\n", "parent:5:9f8e7d tip\n"},
            {": x\n", ": x\n"},
            {"hg summary\n", "hg summary\n"},
            {"plain   words\n", "plain words\n"},
        });
}

TEST(HgOtherParsers, Transplant) {
    // The text before the colon is kept, so "3:1a2b3c" gives 3. Without a colon there is no number
    // to pick out and the line stays.
    expect_hg_renderings(kHgTransplantParser, {
                                                  {"hg transplant\ntransplanting 3:1a2b3c\n", "transplant 3\n"},
                                                  {"transplanting 1a2b3c\n", "transplanting 1a2b3c\n"},
                                                  {"transplanted   1a2b   to 3c4d\n", "transplanted 1a2b to 3c4d\n"},
                                              });
}

}  // namespace
}  // namespace zantibrel::vcs_hg
