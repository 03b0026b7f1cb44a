/*
 * Feeds short handwritten darcs output to the darcs parsers and checks the rendered text or, where
 * that text cannot tell two readings apart, the document lines themselves. Most tests go through
 * `expect_rendered`, which passes each row to the darcs `process_parser` and repeats it with CR LF
 * endings, so the expected strings are written with LF alone. `process_parser` has the parser
 * build a document, writes it in darcs notation, and returns the input when nothing is left to
 * write.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "plugins/vcs/tools/darcs/darcs_ai_compactors.hpp"
#include "plugins/vcs/tools/darcs/parser.hpp"
#include "vcs_darcs_fossil_test_support.hpp"

namespace zantibrel {
namespace {

using namespace testing::darcs_fossil;

// "a/" and 217 more characters make 219; the next constant is one longer. They stand on both sides
// of a limit: a bare line of 219 characters is read as a path, one of 220 stays raw.
const std::string kPathOf219 = "a/" + std::string(217, 'x');
const std::string kPathOf220 = "a/" + std::string(218, 'x');

TEST(DarcsParsers, DiffKeepsHeadersHunksAndUntrimmedBodyLines) {
    // The "Index:" path becomes a header pair with the same path on both sides, and the ruler
    // under it goes. Indentation decides nothing for a header, so "  +++b.c" loses its two spaces,
    // while the context line keeps them.
    expect_rendered(
        vcs_darcs::process_parser, vcs_darcs::DarcsDiffParser{},
        {
            {"darcs diff -u\nIndex: src/a.c\n=====\n--- old/src/a.c\n+++ new/src/a.c\n@@ -1 +1 @@\n"
             "-old\n+new\n  context\n--\n  +++b.c\nhunk ./src/b.c 12\n",
             "--- src/a.c\n+++ src/a.c\n--- old/src/a.c\n+++ new/src/a.c\n@@ -1 +1 @@\n-old\n+new\n"
             "  context\n--\n+++b.c\n./src/b.c 12"},
            // No header without a path after "Index: "; a colon keeps it from being a path.
            // Mended: a command line after the first line stays.
            {"Index:\nDARCS DIFF\nnotes here\nindex 1a2b..3c4d\n", "Index:\nDARCS DIFF\nnotes here\nindex 1a2b..3c4d"},
        });
}

TEST(DarcsParsers, StatusReadsLettersWordsAndHunks) {
    const std::string listing =
        "darcs whatsnew -s\nM ./a.c -1 +2\n?? new.txt\nM\nadded:   b.c\nhunk ./c.c 3\nR2 x\n"
        "Xz y.c\nmodified:\nDarcs Status more\n" +
        kPathOf219 + "\n" + kPathOf220 + "\n";
    const std::string rendered =
        "M ./a.c -1 +2\n? new.txt\nM\nA b.c\n./c.c 3\nR2 x\nXz y.c\nmodified:\nDarcs Status more\n" + kPathOf219 +
        "\n" + kPathOf220;
    // Both long paths print the same whether read as a path or kept raw, so this check cannot see
    // the limit between them; the next test compares the lines instead.
    expect_rendered(vcs_darcs::process_parser, vcs_darcs::DarcsStatusParser{}, {{listing, rendered}});
    // The whatsnew parser skips its own echoed command only; mended: a later
    // command line stays.
    expect_rendered(vcs_darcs::process_parser, vcs_darcs::DarcsWhatsnewParser{},
                    {{"darcs status\nM a.c\nhunk\n", "darcs status\nM a.c\nhunk"}});
}

TEST(DarcsParsers, StatusPathLetterOrNoneOnTheDocumentLine) {
    const auto doc =
        vcs_darcs::DarcsStatusParser{}.parse("M ./a.c\n" + kPathOf219 + "\n" + kPathOf220 + "\nhunk ./c.c 3\nI! x\n");
    // Has to stop the test on failure, because `doc` is dereferenced below.
    ASSERT_TRUE(doc.has_value());
    const std::vector<VcsDocLine> expected = {
        VcsDocLine::StatusPath{"M", "./a.c"},  VcsDocLine::StatusPath{"", kPathOf219}, VcsDocLine::Raw{kPathOf220},
        VcsDocLine::StatusPath{"", "./c.c 3"}, VcsDocLine::StatusPath{"I", "x"},
    };
    EXPECT_EQ(doc->lines, expected);
}

TEST(DarcsParsers, PatchRecordsKeepAuthorsDatesAndIndentedMessages) {
    // A "====" ruler is dropped but "==" is too short to be one and stays. "Author:" gives way to
    // "au:", whereas "USER:" and "committer:" stay behind it as part of the value. An empty date
    // still prints its label and a space.
    const std::vector<CompactRow> rows = {
        {"darcs record -am fix --skip-long-comment\nAuthor: ann\nDate:\n    message body\n\tTabbed\n   three\n"
         "====\n==\n./src/a.c\nFinished recording patch 'fix'\n",
         "au:ann\nDate: \nmessage body\nTabbed\nthree\n==\n./src/a.c\nFinished recording patch 'fix'"},
        {"USER: bob\ncommitter: carol\nTimestamp:  2024-01-15 \n",
         "au:USER: bob\nau:committer: carol\nDate: 2024-01-15"},
    };
    expect_rendered(vcs_darcs::process_parser, vcs_darcs::DarcsRecordParser{}, rows);
    // Only the parser's own command is skipped, in whatever case it is written; another darcs
    // command is kept as content.
    expect_rendered(vcs_darcs::process_parser, vcs_darcs::DarcsAmendParser{},
                    {{"Darcs Amend -p x\ndarcs record\n", "darcs record"}});
    expect_rendered(vcs_darcs::process_parser, vcs_darcs::DarcsObliterateParser{},
                    {{"darcs obliterate -p x\nAuthor: ann\n", "au:ann"}, {"darcs amend\n", "darcs amend"}});
}

TEST(DarcsParsers, NothingRecognisedGivesTheInputBack) {
    const std::vector<std::string_view> texts = {" darcs diff\n\n=====\n\t\n", "", "  \r\n"};
    // With the command, rulers and blank lines gone nothing remains, so the parser yields no
    // document and the text must come back with its outer whitespace intact.
    for (const std::string_view text : texts) {
        EXPECT_EQ(vcs_darcs::process_parser(vcs_darcs::DarcsDiffParser{}, text), text);
        EXPECT_FALSE(vcs_darcs::DarcsDiffParser{}.parse(text).has_value());
    }
    EXPECT_EQ(vcs_darcs::process_parser(vcs_darcs::DarcsRecordParser{}, " darcs record\n"), " darcs record\n");
}

TEST(DarcsParsers, DocumentsRenderInDarcsNotation) {
    const FixedParser branch_and_commit({VcsDocLine::Branch{"main"}, VcsDocLine::Changeset{"42"}});
    EXPECT_EQ(vcs_darcs::process_parser(branch_and_commit, "x"), "branch: main\ncommit 42");
    const FixedParser blank({VcsDocLine::Raw{"   "}});
    EXPECT_EQ(vcs_darcs::process_parser(blank, " input \n"), " input \n");
}

TEST(DarcsParsers, HunkRecordKeepsOnlyThePath) {
    // The path ends at the first blank after it starts, so "./a b.c 3" gives "./a" and the number
    // is dropped. The status parser differs: it keeps "./c.c 3" whole.
    EXPECT_EQ(vcs_darcs::parse_darcs_hunk_record("  hunk   ./a b.c 3"), VcsDocLine(VcsDocLine::StatusPath{"", "./a"}));
    EXPECT_FALSE(vcs_darcs::parse_darcs_hunk_record("hunk").has_value());
    EXPECT_FALSE(vcs_darcs::parse_darcs_hunk_record("Hunk ./a.c 3").has_value());
}

}  // namespace
}  // namespace zantibrel
