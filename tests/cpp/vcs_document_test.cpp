/*
 * Checks the path from parsed document lines to final text, one layer at a time. First come the
 * line renderers, which append a single line in a tool's notation; then `render_doc_lines`, which
 * joins the lines under a lead and trims the result; then `run_doc_parser` and the git
 * `process_parser`, which add the parsing step and fall back to the input. Stub parsers supply the
 * document in the later tests, so those depend on rendering and fallback rules and not on how real
 * tool output is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/vcs/shared/document/doc_line_renderers.hpp"
#include "plugins/vcs/shared/document/doc_rendering.hpp"
#include "plugins/vcs/shared/document/document.hpp"
#include "plugins/vcs/tools/git/process_parser.hpp"
#include "vcs_block_test_support.hpp"

namespace zantibrel {
namespace {

using testing::FixedParser;

// A parser that keeps the whole text it was given as one line.
class WholeTextParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view text) const override {
        // Copies the view into a string, so the document line owns its text and does not depend on
        // the caller's buffer.
        return to_doc_if_any({VcsDocLine::Raw{std::string(text)}});
    }
};

// Returns the rendered line behind a "<" mark, so a renderer that assigned to `out` or cleared it
// would fail the comparison.
std::string rendered(VcsDocLineRenderer render, const VcsDocLine& line) {
    std::string out = "<";  // a renderer appends: what stood before stays
    render(line, out);
    return out;
}

struct RenderCase {
    // The line is given to all five renderers; the strings below hold what each should append,
    // without the "<" that `rendered` puts in front.
    VcsDocLine line;
    std::string git;
    std::string hg;
    std::string svn;
    std::string p4;
    std::string cvs;
};

TEST(VcsDocLineRenderers, EachToolWritesEachKindInItsOwnNotation) {
    // Forty characters, well over the ten that git keeps of an id, so a cut shows up in the
    // output.
    const std::string full_id = "0123456789abcdef0123456789abcdef01234567";
    // The date row with a label shows that svn picks words by position. In "Mon Jan 5 14:03:09
    // 2024" it writes word five, two, three and then four, giving 2024-01-05 14:03:09. A leading
    // "Date:" shifts every word by one, so the same places hold 14:03:09, Mon, Jan and 5, and the
    // result is "14:03:09-Mon-Jan 5". For authors, git and svn keep what stands before the "@" of
    // the address, which is empty for "<@x>", while p4 and cvs take off one "Author:" label and
    // keep the rest.
    const std::vector<RenderCase> cases = {
        {VcsDocLine::Marker{"CLEAN"}, "[CLEAN]", "[CLEAN]", "[CLEAN]", "[CLEAN]", "[CLEAN]"},
        {VcsDocLine::Branch{"main"}, "BR:main", "BR:main", "BR:main", "branch: main", "BR:main"},
        {VcsDocLine::StatusPath{"M", "a.c"}, "M a.c", "M a.c", "M a.c", "M a.c", "M a.c"},
        {VcsDocLine::StatusPath{"", "//depot/a.c"}, "//depot/a.c", "//depot/a.c", "//depot/a.c", "//depot/a.c",
         "//depot/a.c"},
        {VcsDocLine::StatusWord{"modified", "a.c"}, "[modified] a.c", "[modified] a.c", "[modified] a.c",
         "modified: a.c", "ST:modified a.c"},
        {VcsDocLine::DiffHeader{"a/x.c", "b/x.c"}, "--- a/x.c\n+++ b/x.c", "--- a/x.c\n+++ b/x.c",
         "--- a/x.c\n+++ b/x.c", "--- a/x.c\n+++ b/x.c", "--- a/x.c\n+++ b/x.c"},
        {VcsDocLine::Message{" fix it"}, " fix it", "CM: fix it", " fix it", " fix it", " fix it"},
        {VcsDocLine::Author{"Author: Ann Lee <ann@x.org>"}, "OW:@ann", "OW:Author: Ann Lee <ann@x.org>", "OW:@ann",
         "au:Ann Lee <ann@x.org>", "OW:@Ann Lee <ann@x.org>"},
        {VcsDocLine::Author{"Author:  dev1 "}, "OW:@dev1", "OW:Author:  dev1 ", "OW:@dev1", "au:dev1", "OW:@dev1"},
        {VcsDocLine::Author{"Author: Author: dev1"}, "OW:@Author: dev1", "OW:Author: Author: dev1", "OW:@Author: dev1",
         "au:Author: dev1", "OW:@Author: dev1"},
        {VcsDocLine::Author{"Ann <@x>"}, "OW:@", "OW:Ann <@x>", "OW:@", "au:Ann <@x>", "OW:@Ann <@x>"},
        {VcsDocLine::Date{"Mon Jan 5 14:03:09 2024 +0100"}, "DT:2024-01-05 14:03:09",
         "DT:Mon Jan 5 14:03:09 2024 +0100", "DT:2024-01-05 14:03:09", "Date: Mon Jan 5 14:03:09 2024 +0100",
         "Date: Mon Jan 5 14:03:09 2024 +0100"},
        // Only git takes a "Date:" label off before reading the words.
        {VcsDocLine::Date{"Date: Mon Jan 5 14:03:09 2024"}, "DT:2024-01-05 14:03:09",
         "DT:Date: Mon Jan 5 14:03:09 2024", "DT:14:03:09-Mon-Jan 5", "Date: Date: Mon Jan 5 14:03:09 2024",
         "Date: Date: Mon Jan 5 14:03:09 2024"},
        {VcsDocLine::Changeset{full_id}, "CH:0123456789", "CH:" + full_id, "CH:" + full_id, "commit " + full_id,
         "CH:" + full_id},
        {VcsDocLine::Changeset{"42"}, "CH:42", "CH:42", "CH:42", "commit 42", "CH:42"},
        {VcsDocLine::Stat{" a.c | 2 +-"}, " a.c | 2 +-", " a.c | 2 +-", " a.c | 2 +-", " a.c | 2 +-", " a.c | 2 +-"},
        {VcsDocLine::Text{"x\ny"}, "x\ny", "x\ny", "x\ny", "x\ny", "x\ny"},
        {VcsDocLine::DiffLine{"+added "}, "+added ", "+added ", "+added ", "+added ", "+added "},
        {VcsDocLine::Raw{"  kept as it is"}, "  kept as it is", "  kept as it is", "  kept as it is", "  kept as it is",
         "  kept as it is"},
        {VcsDocLine::Commit{full_id, "Ann <ann@x>", "Mon Jan 5", "  fix it \n"},
         "CH:0123456789 OW:@Ann <ann@x> DT:Mon Jan 5 CM:fix it", "CH:0123456789 OW:@Ann <ann@x> DT:Mon Jan 5 CM:fix it",
         "CH:0123456789 OW:@Ann <ann@x> DT:Mon Jan 5 CM:fix it", "CH:0123456789 OW:@Ann <ann@x> DT:Mon Jan 5 CM:fix it",
         "CH:0123456789 OW:@Ann <ann@x> DT:Mon Jan 5 CM:fix it"},
    };
    // A Commit line reads the same under all five tools: its id is cut to ten characters even
    // where a Changeset keeps the full id, its message is trimmed, and its author is not reduced
    // to a login.
    for (const RenderCase& c : cases) {
        EXPECT_EQ(rendered(render_git_doc_line, c.line), "<" + c.git) << c.git;
        EXPECT_EQ(rendered(render_hg_doc_line, c.line), "<" + c.hg) << c.hg;
        EXPECT_EQ(rendered(render_svn_doc_line, c.line), "<" + c.svn) << c.svn;
        EXPECT_EQ(rendered(render_p4_doc_line, c.line), "<" + c.p4) << c.p4;
        EXPECT_EQ(rendered(render_cvs_doc_line, c.line), "<" + c.cvs) << c.cvs;
    }
}

TEST(VcsDocLineRenderers, AGitIdIsCutOnACharacterBoundary) {
    // "é" takes bytes 9 and 10: the tenth byte would end inside it.
    const struct {
        VcsDocLine line;
        const char* expected;
    } cases[] = {
        {VcsDocLine::Changeset{"abcdefghi\xC3\xA9xyz"}, "CH:abcdefghi"},
        {VcsDocLine::Changeset{"abcdefgh\xC3\xA9xyz"}, "CH:abcdefgh\xC3\xA9"},
        {VcsDocLine::Changeset{"0123456789"}, "CH:0123456789"},
        {VcsDocLine::Commit{"abcdefghi\xC3\xA9xyz", "a", "d", "m"}, "CH:abcdefghi OW:@a DT:d CM:m"},
    };
    // The cut falls at ten bytes, or earlier if a character would be split. After nine letters the
    // two-byte character would end at byte eleven, so it is left out whole; after eight it ends
    // exactly at ten and stays.
    for (const auto& [line, expected] : cases) {
        std::string out;
        render_git_doc_line(line, out);
        EXPECT_EQ(out, expected);
    }
}

TEST(VcsDocRendering, RendersEachLineAfterTheLeadAndTrimsTheWhole) {
    const struct {
        std::vector<VcsDocLine> lines;
        // Put before the first line and trimmed together with the rest, so it loses its own outer
        // blanks too.
        std::string lead;
        // Empty when nothing but whitespace is left after trimming.
        std::optional<std::string> expected;
    } cases[] = {
        {{VcsDocLine::Branch{"main"}, VcsDocLine::Changeset{"42"}}, "", "branch: main\ncommit 42"},
        {{VcsDocLine::DiffHeader{"a", "b"}, VcsDocLine::Raw{"x"}}, "p4 diff\n", "p4 diff\n--- a\n+++ b\nx"},
        {{VcsDocLine::Raw{""}, VcsDocLine::Raw{" a"}, VcsDocLine::Raw{""}, VcsDocLine::Raw{"b \t"}}, "", "a\n\nb"},
        {{VcsDocLine::Raw{"   "}}, "", std::nullopt},
        {{VcsDocLine::Raw{"\xE3\x80\x80"}}, "\n", std::nullopt},
        {{VcsDocLine::Raw{"   "}}, "  p4 x\n", "p4 x"},
    };
    // Trimming touches only the two ends of the joined text: the empty line between "a" and "b"
    // survives, while the one before "a" goes. A wide Unicode space counts as blank as well. A
    // lead with text in it is enough for a result, so "p4 x" comes back even though its only line
    // is blank.
    for (const auto& c : cases) {
        EXPECT_EQ(render_doc_lines(VcsDocument{c.lines}, render_p4_doc_line, c.lead), c.expected)
            << c.expected.value_or("(none)");
    }
}

TEST(VcsDocRendering, RunDocParserGivesTheInputBackWhenNothingIsLeft) {
    // Blank edges and a CR LF make any trimming or line ending change visible when the input
    // should come back untouched.
    const std::string input = " \n  p4 opened \r\n//depot/a.c#1 - edit\n\n";
    EXPECT_EQ(run_doc_parser(FixedParser({}), input, render_p4_doc_line, ""), input);
    EXPECT_EQ(run_doc_parser(FixedParser({VcsDocLine::Raw{" \t "}}), input, render_p4_doc_line, ""), input);
    EXPECT_EQ(run_doc_parser(FixedParser({VcsDocLine::StatusPath{"R", "//depot/a.c"}}), input, render_p4_doc_line, ""),
              "R //depot/a.c");
    EXPECT_EQ(run_doc_parser(FixedParser({VcsDocLine::StatusWord{"edit", "a.c"}}), input, render_cvs_doc_line, "cvs\n"),
              "cvs\nST:edit a.c");
}

TEST(VcsGitProcessParser, PutsTheFirstLineAboveTheRenderedDocument) {
    const struct {
        std::string input;
        // What the stub parser returns, whatever `input` says; the input only supplies the first
        // line and the fallback.
        std::vector<VcsDocLine> lines;
        std::string expected;
    } cases[] = {
        {"git x\n", {VcsDocLine::Branch{"main"}}, "git x\nBR:main"},
        {"\n  git status  \r\nOn branch main\n", {VcsDocLine::Branch{"main"}}, "git status  \nBR:main"},
        {" \n\t\n", {VcsDocLine::Branch{"main"}}, "BR:main"},
        {"git diff\n", {VcsDocLine::DiffHeader{"a/f", "b/f"}, VcsDocLine::Raw{"+x"}}, "git diff\n--- a/f\n+++ b/f\n+x"},
        {"git log\n", {VcsDocLine::Raw{"git log"}}, "git log\ngit log"},
        {"git log\n", {VcsDocLine::Raw{" "}}, "git log"},
        {" \n", {VcsDocLine::Raw{" "}}, " \n"},
        {"git log\n",
         {VcsDocLine::Changeset{"0123456789abcdef"}, VcsDocLine::Author{"Ann <ann@x>"}},
         "git log\nCH:0123456789\nOW:@ann"},
    };
    // The line put on top is the first one that is not blank. It loses its leading spaces and its
    // CR but keeps trailing spaces, as "git status  " shows. If the document renders to blanks,
    // that line alone is the result; if there is no such line either, the input comes back. A
    // document line equal to the command is not merged with it, so "git log" can appear twice.
    for (const auto& c : cases) {
        EXPECT_EQ(vcs_git::process_parser(FixedParser(c.lines), c.input), c.expected) << c.input;
    }
}

TEST(VcsGitProcessParser, GivesTheInputByteForByteWhenNothingIsParsed) {
    // Holds leading spaces, a CR LF, an empty line and a multibyte space, none of which may change
    // on the way through.
    const std::string input = "  git stash list  \r\n\n\xE2\x80\x83weird\n";
    EXPECT_EQ(vcs_git::process_parser(FixedParser({}), input), input);
    EXPECT_EQ(vcs_git::process_parser(FixedParser({}), ""), "");
}

TEST(VcsGitProcessParser, HandsTheParserTheWholeText) {
    // The command line is not taken off before parsing, so it appears once as the first line and
    // once from the parser. A parser that should not repeat the command has to skip it itself.
    EXPECT_EQ(vcs_git::process_parser(WholeTextParser(), "git show\nabc\n"), "git show\ngit show\nabc");
}

}  // namespace
}  // namespace zantibrel
