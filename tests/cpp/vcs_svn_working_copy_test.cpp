/*
 * Checks the parsers for svn lock, unlock, export, revert, cleanup, resolve and merge, and the
 * function that reads a lock's label from one line. The echo test calls ready parser objects
 * through their common base, and the other parser tests build a parser and hand it to
 * expect_parses with rows of input and expected document lines. Lines a parser recognises become
 * short status words or paths, and the rest must come through as text.
 */
#include <gtest/gtest.h>

#include "plugins/vcs/tools/svn/parser_merge.hpp"
#include "plugins/vcs/tools/svn/parser_working_copy.hpp"
#include "plugins/vcs/tools/svn/parsers.hpp"
#include "vcs_svn_test_support.hpp"

namespace zantibrel::vcs_svn {
namespace {

using testing::expect_parses;

TEST(SvnWorkingCopyParsers, BareEchoedCommandAloneGivesNone) {
    // The parser is held by reference to the base class, so that the call reaches the concrete
    // parser; a copy into the base would lose it. The echoes vary in letter case, outer blanks, an
    // extra empty line and CR LF, none of which may turn a bare command into a document.
    const struct {
        const VcsCommandParser& parser;
        const char* echo;
    } cases[] = {
        {kSvnLockParser, "SVN LOCK\n\n"},         {kSvnUnlockParser, "svn Unlock\n"},
        {kSvnExportParser, "svn export\n"},       {kSvnRevertParser, "svn revert\n"},
        {kSvnCleanupParser, "  svn cleanup  \n"}, {kSvnResolveParser, "svn resolve\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.parser.parse(c.echo), std::nullopt) << c.echo;
}

// An echoed command with a path after it stays as text, unlike a bare one. A line counts as a lock
// only when it opens with the quoted path, which is what keeps the warning about '/x' whole.
TEST(SvnWorkingCopyParsers, LockAndUnlock) {
    expect_parses(SvnLockParser{},
                  {
                      {"svn lock src/a.c\n'src/a.c' locked by user 'alice'.\n'src/b.c' locked by user 'alice'\n"
                       "'src/c.c' locked by user ''.\nno quoted path, lock   held\n",
                       {{"Text:svn lock src/a.c", "StatusWord:lock(alice)|src/a.c", "StatusWord:lock|src/b.c",
                         "StatusWord:lock|src/c.c", "Text:no quoted path, lock held"}}},
                      // svn's own messages quote paths too: they stay readable.
                      {"svn: warning: W160035: Path '/x' is already locked by user 'bob' in filesystem '/r'\n",
                       {{"Text:svn: warning: W160035: Path '/x' is already locked by user 'bob' in filesystem '/r'"}}},
                  });
    expect_parses(SvnUnlockParser{},
                  {
                      {"'src/a.c' unlocked.\nsvn: warning: W160040: No lock on path '/x'\n",
                       {{"StatusWord:unlock|src/a.c", "Text:svn: warning: W160040: No lock on path '/x'"}}},
                  });
}

TEST(SvnWorkingCopyParsers, ExportRevertCleanupResolve) {
    // The repeat is found although its letter case differs and the revision line stands between
    // the two.
    expect_parses(SvnExportParser{},
                  {
                      {"Exporting 'out/dir':\nA    out/dir/x.c\nExport complete.\nExported revision 42.\n"
                       "export COMPLETE.\n",
                       // Mended: a repeated completion is counted where it stood.
                       {{"StatusPath:|out/dir", "Text:A out/dir/x.c", "Text:ST:[EXPORTED]", "Text:r42",
                         "LeftOut:repeated svn summary|export COMPLETE.;"}}},
                  });
    expect_parses(SvnRevertParser{}, {
                                         {"Reverted 'src/a.c'\nsrc/b.c\nnothing   here\n",
                                          {{"StatusPath:R|src/a.c", "StatusPath:|src/b.c", "Text:nothing here"}}},
                                     });
    // "Cleaned up." and "cleanup completed." mean the same state, so the second counts as a repeat
    // of the first despite its other words. "Cleanup failed" must never be folded into that state.
    expect_parses(
        SvnCleanupParser{},
        {
            {"svn cleanup\nCleaned up.\ncleanup completed.\nCleanup   failed\n",
             {{"Text:ST:[CLEANED]", "LeftOut:repeated svn summary|cleanup completed.;", "Text:Cleanup failed"}}},
        });
    // Three wordings lead to one status word. "trunk" has neither a slash nor an extension, so it
    // is not taken for a path and the whole line stays.
    expect_parses(SvnResolveParser{},
                  {
                      {"Resolved conflicted state of 'src/a.c'\nResolved: src/b.c\nResolved conflict at src/c.c\n"
                       "Resolved: trunk\n",
                       {{"StatusWord:resolved|src/a.c", "StatusWord:resolved|src/b.c", "StatusWord:resolved|src/c.c",
                         "Text:Resolved: trunk"}}},
                  });
}

TEST(SvnWorkingCopyParsers, LockLabelNeedsTheClosingQuoteAndFullStop) {
    // The user is read from the last "locked by user", which gives bob and not x in the fifth row.
    // In "user '." a single quote cannot both open and close the name, so the label has no user,
    // just as with an empty name.
    const struct {
        const char* line;
        const char* label;
    } cases[] = {
        {"'a.c' locked by user 'alice'.", "lock(alice)"},
        {"'a.c' locked by user 'alice'", "lock"},
        {"'a.c' locked by user ''.", "lock"},
        {"'a.c' locked by user '.", "lock"},
        {"'a.c' locked by user 'x' locked by user 'bob'.", "lock(bob)"},
        {"'a.c' locked.", "lock"},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_svn_lock_label(c.line), c.label) << c.line;
}

TEST(SvnMergeParser, RangesStatusWordsAndPaths) {
    // A range is shortened only at the start of a line and with both ends: "Merging r5 through r7"
    // gives r5..r7, and what follows it, such as " into '.':", is kept. A single revision or a
    // line led by dashes stays as written. In the "--" lines the word before the colon selects the
    // status word, and an empty one gives an empty status, but only if a path follows; README does
    // not pass for one.
    expect_parses(
        SvnMergeParser{},
        {
            // Only the first line is the echoed command.
            {"svn merge\n\nSVN MERGE\n", {{"Text:SVN MERGE"}}},
            {"MERGING DIFFERENCES BETWEEN REPOSITORY URLS\nMerging differences between repository URLs\n",
             {{"Text:repo-merge", "Text:repo-merge"}}},
            {"Merging r5 through r7.\nMerging r5 through r7 into '.':\nMerging r5.\n"
             "--- Merging r5 through r7 into '.':\n",
             {{"Text:merge r5..r7", "Text:merge r5..r7 into '.':", "Text:Merging r5.",
               "Text:--- Merging r5 through r7 into '.':"}}},
            {"-- merged: src/a.c\n-- Conflicted: 'src/b.c'\n-- non-conflicting: src/c.c\n"
             "-- Skipped: src/d.c\n"
             "-- : src/e.c\n-- merged: README\n",
             {{"StatusWord:merge|src/a.c", "StatusWord:conflict|src/b.c", "StatusWord:ok|src/c.c",
               "StatusWord:skipped|src/d.c", "StatusWord:|src/e.c", "Text:-- merged: README"}}},
            {"U    src/a.c\nSummary of conflicts:\n", {{"StatusPath:|U    src/a.c", "Text:Summary of conflicts:"}}},
        });
}

}  // namespace
}  // namespace zantibrel::vcs_svn
