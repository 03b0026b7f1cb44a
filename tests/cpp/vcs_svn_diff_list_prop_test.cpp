/*
 * Runs the svn parsers for diffs, listings and properties over whole texts and compares the
 * resulting lines through expect_parses. An expected line is written as its kind, a colon and its
 * content, with a bar between status and path. std::nullopt stands for a text of which no line
 * remains.
 */
#include <gtest/gtest.h>

#include "plugins/vcs/tools/svn/parser_diff.hpp"
#include "plugins/vcs/tools/svn/parser_list.hpp"
#include "plugins/vcs/tools/svn/parser_prop.hpp"
#include "vcs_svn_test_support.hpp"

namespace zantibrel::vcs_svn {
namespace {

using testing::expect_parses;

// Below an "Index: " line the separator and the file headers vanish, leaving "DIFF:src/a.c". The
// blank after the colon is needed: "Index:src/a.c" ends as a path without status. A leading blank
// makes " a.c | 3 ++-" a diff line, where "a.c | 3 ++-" is a Stat. A count missing from the totals
// is written as 0, hence "+5 -0".
TEST(SvnDiffParser, BlockHeadersHunksAndBodyLines) {
    expect_parses(SvnDiffParser{},
                  {
                      {"Index: src/a.c\n===================================================================\n"
                       "--- src/a.c\t(revision 12)\n+++ src/a.c\t(working copy)\n@@ -1,3 +1,4 @@\n int a;\n"
                       "+int b;\n-int c;\r\n",
                       {{"Text:DIFF:src/a.c", "DiffLine:@@ -1,3 +1,4 @@", "DiffLine: int a;", "DiffLine:+int b;",
                         "DiffLine:-int c;"}}},
                      // Without "Index:" the file headers stay, cut at the tab; a "---" line that
                      // a hunk counts is one of its removed lines.
                      {"--- src/a.c\t(revision 12)\n+++ src/a.c\t(working copy)\n@@ -1 +1 @@\n-a\n+b\n"
                       "Index: x.c\n--- x.c\n@@ -1 +1 @@\n--- y\n",
                       {{"Text:--- src/a.c", "Text:+++ src/a.c", "DiffLine:@@ -1 +1 @@", "DiffLine:-a", "DiffLine:+b",
                         "Text:DIFF:x.c", "DiffLine:@@ -1 +1 @@", "DiffLine:--- y"}}},
                      {"Index:src/a.c\nIndex:   src/b.c\nIndex:   \n",
                       {{"StatusPath:|Index:src/a.c", "Text:DIFF:src/b.c", "Text:Index:"}}},
                      {"M       src/a.c\nR100 old.c new.c\n M x\n",
                       {{"StatusPath:M|src/a.c", "StatusPath:R|old.c new.c", "StatusPath:M|x"}}},
                      {" a.c | 3 ++-\na.c | 3 ++-\n2 files changed, 5 insertions(+)\n",
                       {{"DiffLine: a.c | 3 ++-", "Stat:a.c:3", "Stat:2 files changed +5 -0"}}},
                      {"+++\n+\n--\n---\n-=\n", {{"Text:+++", "DiffLine:+", "DiffLine:--", "DiffLine:-="}}},
                      {"\\ No newline at end of file\nsimilarity index 90%\nrename from a.c\n"
                       "Binary files a.png and b.png differ\nplain words\n",
                       {{"StatusPath:|\\ No newline at end of file", "Text:similarity index 90%",
                         "Text:rename from a.c", "Text:Binary files a.png and b.png differ", "Text:plain words"}}},
                      {"===\n---\n\n", std::nullopt},
                  });
}

// Sizes shrink in dated entries: 1234 / 1024 = 1.205 gives 1.2K, while 999 is below 1024 and
// stays. The month needs two digits, so "2024-1-15 a b c" is plain text.
TEST(SvnListParser, EntriesBecomePathsWithShortSizes) {
    expect_parses(
        SvnListParser{},
        {
            {"svn list ^/trunk\ntrunk/\nREADME.md\n", {{"StatusPath:|trunk/", "StatusPath:|README.md"}}},
            // Mended: a verbose entry keeps its columns, closed up, not its last word alone.
            {"16 harry   28 Oct 25 09:38 readme.txt\n16 harry      Oct 25 09:38 ./\n",
             {{"Text:16 harry 28 Oct 25 09:38 readme.txt", "StatusPath:|16 harry      Oct 25 09:38 ./"}}},
            {"2024-01-15 10:30 harry 1234 notes.txt\n2024-01-15 harry 2048 notes.txt\n- 10:30 x 999 y\n"
             "- foo\n2024-1-15 a b c\nTotal 3 entries\n",
             {{"StatusPath:|2024-01-15 10:30 harry 1.2K notes.txt", "StatusPath:|2024-01-15 harry 2K notes.txt",
               "StatusPath:|- 10:30 x 999 y", "StatusPath:|- foo", "Text:2024-1-15 a b c", "Text:Total 3 entries"}}},
            {"SVN LIST\n\n", std::nullopt},
        });
}

// A property line is cut at its first colon, so "svn:ignore" becomes svn=ignore just as "k: v"
// becomes k=v, and the deeper lines "*.o" and "build" join that value. Folded blocks come after
// the plain text, which is why "done" leads although it stands between two blocks.
TEST(SvnPropParser, BlocksFoldIntoOneLineEach) {
    // In the orphan case ":x" has no property before it and stays text, while ":y" follows "k: v"
    // and joins its value. Surplus quotes at the end of a set line are stripped, so 'a/b''' gives
    // a/b.
    expect_parses(SvnPropParser{},
                  {
                      {"svn proplist -v src/app.c\nProperties on 'src/app.c':\n  svn:ignore\n    *.o\n    build\n"
                       "  svn:eol-style\n    native\n",
                       {{"Text:PROPS:src/app.c | svn=ignore *.o build; svn=eol-style native"}}},
                      {"Properties on 'a/b':\n  k: v\ndone\nProperties on 'c/d':\n  x: y\n",
                       {{"Text:done", "Text:PROPS:a/b | k=v", "Text:PROPS:c/d | x=y"}}},
                      // Mended: the target is what the header quotes, a word too; its
                      // values are its own.
                      {"Properties on 'trunk':\n  k: v\nProperties on 'a/b':\n  x: y\n",
                       {{"Text:PROPS:trunk | k=v", "Text:PROPS:a/b | x=y"}}},
                      {"Properties on 'trunk':\n  k: v\n", {{"Text:PROPS:trunk | k=v"}}},
                      {"Properties on 'trunk'\n", {{"Text:PROPS:trunk"}}},
                      {"Properties on trunk:\n", {{"Text:Properties on trunk:"}}},
                      {"property 'svn:ignore' set on 'src/lib'\nproperty 'p' set on 'a/b'''\n"
                       "property 'p' deleted from 'a'\nsvn propdel x\n",
                       {{"StatusWord:set svn:ignore|src/lib", "StatusWord:set p|a/b",
                         "Text:property 'p' deleted from 'a'", "Text:svn propdel x"}}},
                      // Mended: a line no value claims stays, and only the first line is
                      // the echoed command.
                      {"    orphan\nProperties on 'a/b':\n  :x\n  k: v\n  :y\n",
                       {{"Text:orphan", "Text::x", "Text:PROPS:a/b | k=v :y"}}},
                      {"svn propget svn:ignore .\nSVN PROPLIST -v\n", {{"Text:SVN PROPLIST -v"}}},
                  });
}

}  // namespace
}  // namespace zantibrel::vcs_svn
