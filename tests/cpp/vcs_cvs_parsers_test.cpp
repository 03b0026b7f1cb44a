/*
 * Checks the cvs parsers, which turn a text into a document of typed lines that process_parser
 * then renders. When there is no document, or nothing comes of rendering it, process_parser
 * returns the input itself. The first tests cover the line helpers that split status letters and
 * find quoted paths; the rest run one parser per subcommand through tables of input and rendered
 * text. The parsers differ in what they do with the echoed command, so each table has to be read
 * by its own rules.
 */
#include <gtest/gtest.h>

#include <string>

#include "plugins/vcs/tools/cvs/cvs_ai_compactors.hpp"
#include "plugins/vcs/tools/cvs/parser_commands.hpp"
#include "plugins/vcs/tools/cvs/parser_lines.hpp"
#include "vcs_text_rows_test_support.hpp"

namespace zantibrel::vcs_cvs {
namespace {

using testing::expect_text_rows;

using testing::BlankRenderingParser;

// The caller supplies the accepted letters. A no-break space ends the first word here, and the
// rest comes back without leading blanks. A two-byte word, a letter outside the list or a letter
// with nothing after it gives no split.
TEST(CvsParserLines, SplitStatusLetterWantsAOneByteFirstWord) {
    const auto split = split_status_letter("U\u00A0 a.c", "UARMDC?!");
    ASSERT_TRUE(split.has_value());
    EXPECT_EQ(split->letter, "U");
    EXPECT_EQ(split->rest, "a.c");
    EXPECT_FALSE(split_status_letter("UA a.c", "UARMDC?!").has_value());
    EXPECT_FALSE(split_status_letter("X a.c", "UARMDC?!").has_value());
    EXPECT_FALSE(split_status_letter("U", "UARMDC?!").has_value());
}

// The text between the quotes is trimmed and must look like a path, so "'no path here'" gives
// nothing. In the row with three quoted pieces, the first backquote encloses nothing and the first
// single quote only a blank; the search stops there and never reaches e.c.
TEST(CvsParserLines, QuotedPathsInPairOrder) {
    const std::pair<std::string_view, std::optional<std::string_view>> rows[] = {
        {"W `a.c' : rel already exists", "a.c"},
        {"'b.c' and \"c.c\"", "b.c"},
        {"\" d.c \" here", "d.c"},
        {"'e.c'", "e.c"},
        // Only the first opening of each pair counts.
        {"`' ' 'e.c'", std::nullopt},
        {"'no path here'", std::nullopt},
        {"'open only", std::nullopt},
    };
    for (const auto& [line, expected] : rows) EXPECT_EQ(extract_any_quoted_path(line), expected) << line;
}

TEST(CvsParsers, ProcessParserGivesTheInputBackWhenNothingIsWritten) {
    // The line endings in these rows must survive, which shows that the input itself is returned
    // and not a trimmed rendering.
    for (const std::string_view text : {"", "  \n\t\r\n", "cvs update\n", "CVS Update: updating sub\r\n"}) {
        EXPECT_EQ(process_parser(CvsUpdateParser{}, text), text);
    }
    EXPECT_EQ(process_parser(BlankRenderingParser{}, " x \n"), " x \n");
}

// The echoed command is left out once other lines follow it. Two Updating notes take 47 bytes
// against 29 for their count and are replaced, while a single short one stays. No-break spaces and
// repeated carriage returns are trimmed like blanks.
TEST(CvsParsers, Update) {
    expect_text_rows("CvsUpdateParser", testing::rendered_by<CvsUpdateParser>(&process_parser),
                     {
                         // Mended: a directory note stays where it stood, or its count when longer.
                         {"cvs update\ncvs update: Updating .\nU a.c\nC b.c\n? new.txt\n! gone.c\n",
                          "cvs update: Updating .\nU a.c\nC b.c\n? new.txt\n! gone.c"},
                         {"CVS UPDATE\nCvs Update: updating sub\nP  x.c\n", "Cvs Update: updating sub\nP x.c"},
                         {"cvs update\ncvs update: Updating .\ncvs update: Updating src\nU a.c\n",
                          "(2 cvs note lines suppressed)\nU a.c"},
                         {"M\nsrc/a.c\nsrc/a.c: x\nsome   text\there\n", "M\nsrc/a.c\nsrc/a.c: x\nsome text here"},
                         {"U\u00A0a.c\u00A0\n", "U a.c"},
                         {"U a.c\r\r\n", "U a.c"},
                     });
}

// A path line and a raw line can render to the same text, so this test compares the parsed
// documents instead.
TEST(CvsParsers, PathLinesHoldNoColonAndAtMost219Bytes) {
    const std::string path_220 = std::string(216, 'a') + "/b.c";
    // Dropping one leading "a" gives 219 bytes, the longest line still read as a path; the
    // 220-byte one becomes a raw line.
    const std::string path_219 = path_220.substr(1);
    const std::pair<std::string, VcsDocLine> rows[] = {
        {path_219, VcsDocLine::StatusPath{"", path_219}},   {path_220, VcsDocLine::Raw{path_220}},
        {"src/a.c", VcsDocLine::StatusPath{"", "src/a.c"}}, {"src/a.c:3", VcsDocLine::Raw{"src/a.c:3"}},
        {"Makefile", VcsDocLine::Raw{"Makefile"}},
    };
    const CvsUpdateParser update;
    const CvsCommitParser commit;
    for (const auto& [line, expected] : rows) {
        // The casts give both pointers one type, which the braced list needs in order to be
        // deduced.
        for (const VcsCommandParser* parser :
             {static_cast<const VcsCommandParser*>(&update), static_cast<const VcsCommandParser*>(&commit)}) {
            const auto document = parser->parse(line);
            // Stops the test before an empty optional is dereferenced below.
            ASSERT_TRUE(document.has_value()) << line;
            EXPECT_EQ(document->lines, std::vector<VcsDocLine>{expected}) << line;
        }
    }
}

// The tag name is the first word after the options, so "-F -c rel-1" gives rel-1, and it applies
// to each file line until another tag command replaces it. A quoted path turns a "W" line into a
// tag entry, but an error that quotes a path must stay whole, or the failure would read as a
// success.
TEST(CvsParsers, Tag) {
    expect_text_rows("CvsTagParser", testing::rendered_by<CvsTagParser>(&process_parser),
                     {
                         {"cvs tag -F -c rel-1\ncvs tag: Tagging .\nT a.c\nT src/b.c\n",
                          "cvs tag: Tagging .\nST:tag(rel-1) a.c\nST:tag(rel-1) src/b.c"},
                         {"T a.c\n", "ST:tag a.c"},
                         {"CVS TAG rel\nW `a.c' : rel already exists\n", "ST:tag(rel) a.c"},
                         {"cvs tag: x   y\nT a.c\n", "cvs tag: x y\nST:tag a.c"},
                         {"cvs tag -d\n", "cvs tag -d"},
                         // Mended: a second command line stays, and names the tag after it.
                         {"cvs tag one\nT a.c\ncvs tag two\nT b.c\n", "ST:tag(one) a.c\ncvs tag two\nST:tag(two) b.c"},
                         {"cvs tag rel\ncvs tag: cannot open 'x.dat': Permission denied\nT a.c\n",
                          "cvs tag: cannot open 'x.dat': Permission denied\nST:tag(rel) a.c"},
                         {"cvs tag rel\ndarcs: error: cannot open `x.dat': Permission denied\n",
                          "darcs: error: cannot open `x.dat': Permission denied"},
                     });
}

// The command's own path is used only when no output follows; "something   else" is enough to
// replace it. "edited by" matches in any case, and the name after it may be missing, which leaves
// plain "ST:edited".
TEST(CvsParsers, Edit) {
    expect_text_rows("CvsEditParser", testing::rendered_by<CvsEditParser>(&process_parser),
                     {
                         {"cvs edit a.c\n", "ST:edit a.c"},
                         {"cvs edit a.c\nsomething   else\n", "something else"},
                         {"cvs edit a.c\n'a.c' is being Edited By  bob \n", "ST:edited(bob) a.c"},
                         {"\"src/a.c\" edited\n", "ST:edited src/a.c"},
                         {"'a.c' edited by\n", "ST:edited a.c"},
                         {"x-helper: error: cannot open \"x.dat\"\n'a.c' edited by ann\n",
                          "x-helper: error: cannot open \"x.dat\"\nST:edited(ann) a.c"},
                     });
    // An echoed command naming no path says nothing: there is no document.
    EXPECT_EQ(process_parser(CvsEditParser{}, "cvs edit -c no path\n"), "cvs edit -c no path\n");
}

// A file waits for the next revision line. If another file comes first, or the text ends, it is
// written as "ST:checkin"; a second revision finds no file waiting and stays as a raw line. Unlike
// in compact_cvs_commit_output, a revision ahead of its file is not used. The echoed command is
// kept here.
TEST(CvsParsers, Commit) {
    expect_text_rows("CvsCommitParser", testing::rendered_by<CvsCommitParser>(&process_parser),
                     {
                         {"cvs commit -m x\nChecking in a.c;\n1.3\nnew revision: 1.3; previous revision: 1.2\n",
                          "cvs commit -m x\nST:1.3 a.c\nnew revision: 1.3; previous revision: 1.2"},
                         {"Checking in a.c;\n1.3\n", "ST:1.3 a.c"},
                         {"Checking in a.c;\nChecking in src/b.c ;;\n1.2.2_1\n", "ST:checkin a.c\nST:1.2.2_1 src/b.c"},
                         {"Checking in a.c;\n1.3\n1.4\n", "ST:1.3 a.c\n1.4"},
                         {"Checking in now;\nsrc/x.c\n", "Checking in now;\nsrc/x.c"},
                         {"1.3\nChecking in a.c;\n", "1.3\nST:checkin a.c"},
                     });
}

}  // namespace
}  // namespace zantibrel::vcs_cvs
