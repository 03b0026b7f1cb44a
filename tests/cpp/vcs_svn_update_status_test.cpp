/*
 * Feeds literal svn output to the update, switch, relocate and status parsers and compares the
 * lines of the document each returns with an expected list. A row passed to expect_parses pairs
 * one input with that list, in the order of the input, or with nullopt where the parser must give
 * no document. An expected line is written as its kind, a colon and its fields parted by a bar, so
 * "StatusPath:U|src/main.c" is a path with the status U.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "plugins/vcs/tools/svn/parser_status.hpp"
#include "plugins/vcs/tools/svn/parser_switch.hpp"
#include "plugins/vcs/tools/svn/parser_update.hpp"
#include "vcs_svn_test_support.hpp"

namespace zantibrel::vcs_svn {
namespace {

using testing::expect_parses;

// The quoted path of an Updating line counts as progress when it is the dot and becomes a path
// with status M when it names a directory. A letter line is read as a status only if its path
// looks like one: "U    a/b  c" and "U    a/(b)" fall back to text with runs of blanks joined.
// Both revision sentences shorten to r1234, while a count of folders has no short form and stays
// whole.
TEST(SvnUpdateParser, PathsStatusesAndSummaries) {
    expect_parses(SvnUpdateParser{},
                  {
                      {"", std::nullopt},
                      // Mended: svn's progress is counted where it stood.
                      {"svn update\nUpdating '.':\n\nUpdating \".\":\n",
                       {{"LeftOut:svn progress|Updating '.':;Updating \".\":;"}}},
                      // Mended: each action letter keeps its meaning; a conflict is
                      // no missing file and an update no local change.
                      {"Updating 'src/app':\nU    src/main.c\nC    src/x.c\nd    src/y.c\nG    src/z.c\n",
                       {{"StatusPath:M|src/app", "StatusPath:U|src/main.c", "StatusPath:C|src/x.c",
                         "StatusPath:D|src/y.c", "StatusPath:G|src/z.c"}}},
                      {"A    notes.txt\nU    notes.txt\nU    a/b  c\nU    a/(b)\n",
                       {{"StatusPath:A|notes.txt", "Text:U notes.txt", "Text:U a/b c", "Text:U a/(b)"}}},
                      {"Updated to revision 1234.\nAt revision 1234.\nUpdated 1 file.\nUpdated 3 files.\n"
                       "Updated 3 folders.\n",
                       {{"Text:r1234", "Text:r1234", "Text:1 file", "Text:3 files", "Text:Updated 3 folders."}}},
                  });
}

// An action letter counts only with white space after it: a sentence that
// opens with one of the letters is no status line.
TEST(SvnUpdateParser, SentencesAreNotStatusLines) {
    // The count is read without its full stop too. "Updating external at 'lib'" also quotes a
    // path, but not directly after the first word, so it is not taken for the directory being
    // updated.
    expect_parses(
        SvnUpdateParser{},
        {
            {"Updated 1 file\nConflict discovered in file 'src/x.c'.\nUpdating external at 'lib'\n",
             {{"Text:1 file", "Text:Conflict discovered in file 'src/x.c'.", "Text:Updating external at 'lib'"}}},
            {"Applied patch\n", {{"Text:Applied patch"}}},
        });
}

TEST(SvnSwitchParser, NewUrlIsSwitchedWhenTheEchoAskedForIt) {
    expect_parses(
        SvnSwitchParser{},
        {
            {"svn switch file:///srv/repo/branches/b1\nU    src/a.c\nUpdated to revision 9.\n"
             "Switched to new URL: file:///srv/repo/branches/b1\n",
             {{"Text:U src/a.c", "Text:r9", "Text:switched"}}},
            {"svn switch ^/b\nSwitched to new URL: file:///srv/repo/b\n", {{"Text:switch-url: file:///srv/repo/b"}}},
            {"Updating 'src/app':\nM  src/b.c\nSwitched to new URL: x/y\nsome   words\n",
             {{"StatusPath:M|src/app", "StatusPath:M|src/b.c", "Text:switch-url: x/y", "Text:some words"}}},
            {"SVN SWITCH\n", std::nullopt},
        });
}

// With the new URL in the echoed command only the old one is written; without an echo both are. A
// line that lacks "to new URL" is kept as text.
TEST(SvnRelocateParser, OldAndNewUrls) {
    expect_parses(SvnRelocateParser{},
                  {
                      {"Relocated 'file:///srv/old' to new URL file:///srv/new\n",
                       {{"Text:relocate: file:///srv/old -> file:///srv/new"}}},
                      {"svn relocate file:///srv/new\nRelocated 'file:///srv/old' to new URL file:///srv/new\n",
                       {{"Text:relocated: file:///srv/old"}}},
                      {"Relocated 'file:///srv/old'   elsewhere\n", {{"Text:Relocated 'file:///srv/old' elsewhere"}}},
                      {"svn relocate\n", std::nullopt},
                  });
}

// A line that is only a path gets an empty status. Text keeps its runs of blanks here, unlike in
// the update parser.
TEST(SvnStatusParser, StatusLinesPathsAndNoise) {
    const std::string long_path(200, 'a');
    // This line is 202 bytes long and must stay text; cut by three bytes it is 199 long and reads
    // as a path. The two rows enclose the length limit, so a change to either length can move a
    // row to the other side.
    const std::string long_path_line = long_path + ".c";
    expect_parses(
        SvnStatusParser{},
        {
            {"svn status\nM       src/a.c\n?       notes.txt\n", {{"StatusPath:M|src/a.c", "StatusPath:?|notes.txt"}}},
            // Mended: a command's result stays; svn's progress is counted
            // where it stood.
            {"Checked out revision 12.\nTRANSMITTING FILE DATA ...done\nCleanup completed.\n"
             "Export complete.\n"
             "Updating '.':\nSwitched to branch\nRelocated x\nmerged things\n",
             {{"Text:Checked out revision 12.", "Text:TRANSMITTING FILE DATA ...done", "Text:Cleanup completed.",
               "Text:Export complete.", "LeftOut:svn progress|Updating '.':;", "Text:Switched to branch",
               "Text:Relocated x", "Text:merged things"}}},
            {"Committed revision 13.\nsrc/lib\nsrc/a: b\nwords   with   runs\n",
             {{"Text:Committed revision 13.", "StatusPath:|src/lib", "Text:src/a: b", "Text:words   with   runs"}}},
            {long_path_line, {{"Text:" + long_path_line}}},
            {long_path_line.substr(3), {{"StatusPath:|" + long_path_line.substr(3)}}},
        });
}

}  // namespace
}  // namespace zantibrel::vcs_svn
