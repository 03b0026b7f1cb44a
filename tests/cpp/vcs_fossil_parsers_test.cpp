/*
 * Runs the fossil parsers through process_parser, which parses a text into document lines and
 * renders them again. A parser drops the echo of its own command on the first line, unlike the
 * compacting entries, whose results still show it. When parsing finds nothing, or the rendered
 * document is blank, the input comes back untouched.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "plugins/vcs/tools/fossil/fossil_ai_compactors.hpp"
#include "plugins/vcs/tools/fossil/parser.hpp"
#include "vcs_darcs_fossil_test_support.hpp"

namespace zantibrel {
namespace {

using namespace testing::darcs_fossil;

// The first line is skipped in any case. The "Author:" label is removed, even when doubled, but
// "user:" and "committer:" stay inside the owner text. Indented message lines lose their tab or
// blanks, and the "-=-=" ruler is dropped while "==" stays.
TEST(FossilParsers, LogRecordsKeepAuthorsDatesAndIndentedMessages) {
    expect_rendered(vcs_fossil::process_parser, vcs_fossil::FossilTimelineParser{},
                    {
                        {"FOSSIL TIMELINE -n 5\n=== 2024-01-15 ===\n==\n-=-=\nuser: bob\nDate:\n\tcomment tabbed\n"
                         "   three\n    four\nsrc/a.c\n10:30:00 [abc123] Fix bug\n",
                         "=== 2024-01-15 ===\n==\nOW:@user: bob\nDate: \ncomment tabbed\nthree\nfour\nsrc/a.c\n"
                         "10:30:00 [abc123] Fix bug"},
                    });
    // Each parser skips its own command, also with more after the prefix;
    // mended: only on the first line, a later command line stays.
    expect_rendered(vcs_fossil::process_parser, vcs_fossil::FossilSyncParser{},
                    {{"fossil syncing\nfossil sync -u\nRound-trips: 2\nAuthor:Author:  ann \n",
                      "fossil sync -u\nRound-trips: 2\nOW:@ann"}});
    expect_rendered(vcs_fossil::process_parser, vcs_fossil::FossilUndoParser{},
                    {{"fossil undo\nfossil stash\n", "fossil stash"}});
    expect_rendered(vcs_fossil::process_parser, vcs_fossil::FossilStashParser{},
                    {{"fossil stash\nfossil merge\n", "fossil merge"}});
    expect_rendered(vcs_fossil::process_parser, vcs_fossil::FossilMergeParser{},
                    {{"fossil merge\ncommitter: x\n", "OW:@committer: x"}});
}

TEST(FossilParsers, ChangesReadStatusLettersAndWords) {
    const std::string path219 = "a/" + std::string(217, 'x');
    const std::string path220 = "a/" + std::string(218, 'x');
    expect_rendered(
        vcs_fossil::process_parser, vcs_fossil::FossilChangesParser{},
        {
            {"fossil changes\n?? new.txt\nA1 x\nAZ y.c\n==\n===\nmodified:  b.c\nRenamed: \nhunk ./a.c 1\n" + path219 +
                 "\n" + path220 + "\n",
             "? new.txt\nA1 x\nAZ y.c\n==\n===\nM b.c\nRenamed:\nhunk ./a.c 1\n" + path219 + "\n" + path220},
        });
}

// The ruler under "Index:" is dropped and the path moves into the DIFF line. Context keeps its
// indentation, but an indented "+++" line is trimmed. A path with a semicolon is not accepted, so
// that Index line stays, and so does a fossil command that is not on the first line.
TEST(FossilParsers, DiffOpensEachFileWithADiffLine) {
    expect_rendered(vcs_fossil::process_parser, vcs_fossil::FossilDiffParser{},
                    {
                        {"fossil diff\nIndex: src/a.c\n====\n--- src/a.c\n+++ src/a.c\n@@ -1 +1 @@\n-old\n+new\n"
                         "  ctx\n  +++b.c\n--\nIndex: a;b\nFOSSIL GDIFF x\n",
                         "DIFF://src/a.c\n--- src/a.c\n+++ src/a.c\n@@ -1 +1 @@\n-old\n+new\n  ctx\n+++b.c\n--\n"
                         "Index: a;b\nFOSSIL GDIFF x"},
                    });
}

// An echo, rulers and blank lines hold nothing to render. The parser says so with an empty
// optional, and process_parser then has to return the very same bytes, final line feeds included.
TEST(FossilParsers, NothingRecognisedGivesTheInputBack) {
    for (const std::string_view text : {"fossil diff\n====\n\n", "", " \t\n"}) {
        EXPECT_FALSE(vcs_fossil::FossilDiffParser{}.parse(text).has_value());
        EXPECT_EQ(vcs_fossil::process_parser(vcs_fossil::FossilDiffParser{}, text), text);
    }
    EXPECT_FALSE(vcs_fossil::FossilTimelineParser{}.parse("Fossil Timeline\n---\n").has_value());
}

// The parser is given its document, so the input does not matter until the last case: there the
// document renders to blanks alone and the input is returned, with its leading blank and line
// feed.
TEST(FossilParsers, DocumentsRenderInCvsNotation) {
    EXPECT_EQ(vcs_fossil::process_parser(FixedParser({VcsDocLine::Branch{"main"}, VcsDocLine::Changeset{"42"}}), "x"),
              "BR:main\nCH:42");
    EXPECT_EQ(vcs_fossil::process_parser(FixedParser({VcsDocLine::Raw{" \n "}}), " input\n"), " input\n");
}

}  // namespace
}  // namespace zantibrel
