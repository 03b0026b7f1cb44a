/*
 * Checks how p4 output is read into typed document lines and printed again. The functions for
 * single lines come first, then the parsers for whole commands, then the printing they share. A
 * parser returns an optional document, and process_parser prints it or falls back to the input
 * when nothing is left to print. Tests that go through doc therefore pin the type of each line,
 * while those that go through expect_printed pin the final text, trimming and fallback included.
 * The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "plugins/vcs/tools/p4/rendering.hpp"
#include "plugins/vcs/tools/p4/parser_commands.hpp"
#include "plugins/vcs/tools/p4/parser_line_functions.hpp"
#include "vcs_block_test_support.hpp"
#include "vcs_p4_compactor_cases.hpp"

namespace zantibrel::vcs_p4 {
namespace {

using Line = VcsDocLine;
using zantibrel::testing::FixedParser;

// The blanks before the token and those between token and rest go, but blanks at the end of the
// rest stay, so "two words  " keeps its last two. A no-break space, the bytes C2 A0, separates
// tokens too. That literal is written in two pieces because a hex escape takes every hex digit
// that follows, and the b would become part of it.
TEST(P4ParserLineFunctions, SplitLeadingToken) {
    struct Case {
        const char* text;
        std::optional<std::pair<std::string, std::string>> expected;
    };
    const Case cases[] = {
        {"   \t ", std::nullopt},
        {"", std::nullopt},
        {"word", std::pair<std::string, std::string>{"word", ""}},
        {"  first   two words  ", std::pair<std::string, std::string>{"first", "two words  "}},
        {"a\xC2\xA0"
         "b",
         std::pair<std::string, std::string>{"a", "b"}},
    };
    for (const auto& c : cases) {
        const auto split = split_leading_token(c.text);
        // The assertion ends the test when only one side has a value, so the dereference of the
        // expected pair below is valid.
        ASSERT_EQ(split.has_value(), c.expected.has_value()) << c.text;
        if (split) {
            EXPECT_EQ(split->token, c.expected->first) << c.text;
            EXPECT_EQ(split->rest, c.expected->second) << c.text;
        }
    }
}

// The path runs from the first double slash to the next blank or the end of the line. Nothing
// before it matters and nothing about its form is checked: a URL yields what follows its colon,
// and two slashes alone count as a path. The revision stays, as in a.c#3.
TEST(P4ParserLineFunctions, ExtractDepotPath) {
    struct Case {
        const char* line;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"... //depot/main/a.c#3 edit change 4", "//depot/main/a.c#3"},
        {"see https://example.com/x now", "//example.com/x"},
        {"no path here", std::nullopt},
        {"//", "//"},
    };
    for (const auto& c : cases) {
        const auto path = extract_depot_path(c.line);
        ASSERT_EQ(path.has_value(), c.expected.has_value()) << c.line;
        if (path) {
            EXPECT_EQ(*path, *c.expected) << c.line;
        }
    }
}

// A depot path before the dash is taken first, as in the first case. Failing that, one found
// elsewhere in the line wins over the text before the dash, so "x - //depot/b.c" gives that path
// as both path and detail. Only a line with no depot path falls back to the text before the dash,
// as "x - y" does. If either side is empty once trimmed, there is no split.
TEST(P4ParserLineFunctions, SplitDepotPathDetailTakesThePathInItsThreeChoices) {
    struct Case {
        const char* line;
        std::optional<std::pair<std::string, std::string>> expected;
    };
    const Case cases[] = {
        {"//depot/a.c#2 - was edit, reverted",
         std::pair<std::string, std::string>{"//depot/a.c#2", "was edit, reverted"}},
        {"x - y", std::pair<std::string, std::string>{"x", "y"}},
        {"x - //depot/b.c", std::pair<std::string, std::string>{"//depot/b.c", "//depot/b.c"}},
        {"  //depot/c.c - ", std::nullopt},
        {"//depot/c.c -  ", std::nullopt},
        {"//depot/c.c -  x", std::pair<std::string, std::string>{"//depot/c.c", "x"}},
        {"no dash here", std::nullopt},
        {" - y", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto split = split_depot_path_detail(c.line);
        ASSERT_EQ(split.has_value(), c.expected.has_value()) << c.line;
        if (split) {
            EXPECT_EQ(split->path, c.expected->first) << c.line;
            EXPECT_EQ(split->detail, c.expected->second) << c.line;
        }
    }
}

// The line must be exactly a number, the word files and the given action, in any letter case, with
// at most one full stop at the end. The result carries the action in lower case, so "12 Files
// Reverted." and "12 files reverted" give the same text.
TEST(P4ParserLineFunctions, ParseFilesCountLine) {
    struct Case {
        const char* line;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"12 files reverted", "12 reverted"},     {"12 Files Reverted.", "12 reverted"},
        {"12 files were reverted", std::nullopt}, {"x files reverted", std::nullopt},
        {"12 files reverted..", std::nullopt},    {"files reverted", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_files_count_line(c.line, "reverted"), c.expected) << c.line;
    }
}

TEST(P4ParserLineFunctions, DepotPathLineIndicesCountOnlyTheBlank) {
    const std::vector<std::string_view> lines = {"//a",
                                                 "x",
                                                 "//b c",
                                                 "  //c\t",
                                                 "//d\xC2\xA0"
                                                 "e",
                                                 "/"};
    EXPECT_EQ(depot_path_line_indices(lines), (std::vector<std::size_t>{0, 3, 4}));
    EXPECT_TRUE(depot_path_line_indices({}).empty());
}

// Builds the expected value in the same optional form that parse returns, so the two compare
// directly.
std::optional<VcsDocument> doc(std::vector<Line> lines) { return to_doc_if_any(std::move(lines)); }

// The echoed command is dropped in any letter case. For dirs, a line that starts with a depot path
// is kept whole as a path, even with an error message behind it.
TEST(P4CommandParsers, DirsAndWhere) {
    EXPECT_EQ(
        kP4DirsParser.parse("P4 DIRS //depot/*\n//depot/main\n//depot/main/... - no such file(s).\nno such file\n"),
        doc({Line::StatusPath{"", "//depot/main"}, Line::StatusPath{"", "//depot/main/... - no such file(s)."},
             Line::Text{"no such file"}}));
    // The first two paths end at a blank and the local path takes the whole rest, which is how
    // "/home/ann/my ws/a/x.c" keeps its blank. A line with only two paths cannot be assigned to
    // the three roles and stays plain text. The carriage returns do not reach the parsed lines.
    EXPECT_EQ(kP4WhereParser.parse("p4 where x.c\r\n//depot/a/x.c //ws/a/x.c /home/ann/my ws/a/x.c\r\n"
                                   "//depot/a/x.c //ws/a/x.c\n//depot/a/x.c /home/ann/x.c\n"),
              doc({Line::StatusWord{"depot", "//depot/a/x.c"}, Line::StatusWord{"client", "//ws/a/x.c"},
                   Line::StatusWord{"local", "/home/ann/my ws/a/x.c"}, Line::Text{"//depot/a/x.c //ws/a/x.c"},
                   Line::Text{"//depot/a/x.c /home/ann/x.c"}}));
    // An echo followed by blank lines gives no document at all rather than an empty one.
    EXPECT_EQ(kP4DirsParser.parse("p4 dirs //depot/*\n\n  \n"), std::nullopt);
    EXPECT_EQ(kP4WhereParser.parse(""), std::nullopt);
}

struct PrintedCase {
    const char* input;
    const char* printed;
};

// Sends each input through the parser and the printing together. PrintToString escapes the line
// breaks, so a failing input of several lines still reads on one line.
void expect_printed(const VcsCommandParser& parser, std::initializer_list<PrintedCase> cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(process_parser(parser, c.input), c.printed) << ::testing::PrintToString(c.input);
    }
}

// The description loses its outer quotes and the blanks at its ends, but runs on to the last
// quote, so the doubled quote in 'it''s' stays. A time is kept when it is made of digits and
// colons, such as 10:30 or 10:30:00, which 12ab:cd is not. A line without a date, or with a
// lower-case "label", is not rebuilt.
TEST(P4CommandParsers, LabelsRebuildTheirLinesAndLoseNoTextOfAnOpenQuote) {
    expect_printed(
        kP4LabelsParser,
        {
            {"p4 labels\nLabel rel-1.0 2024/01/15 'Release one. '\n", "Label rel-1.0 2024/01/15 Release one."},
            {"Label nightly 2024/01/15 10:30:00 'Built by ci'", "Label nightly 2024/01/15 10:30:00 Built by ci"},
            {"Label x 2024/01/15 owner 'd'", "Label x 2024/01/15 d"},
            {"Label x 2024/01/15 owner by ann extra 'd'", "Label x 2024/01/15 by d"},
            {"Label x 2024/01/15 10:30 by 'it''s'", "Label x 2024/01/15 10:30 by it''s"},
            {"Label rel-1.0\nLabel \nlabel rel-1.0 2024/01/15", "Label rel-1.0\nLabel\nlabel rel-1.0 2024/01/15"},
            {"Label x 2024/01/15 '   '", "Label x 2024/01/15"},
            // One quote opens a description that never closes: it runs to the end.
            {"Label x 2024/01/15 'it was the best", "Label x 2024/01/15 it was the best"},
            {"Label x 2024/01/15 12ab:cd 'd'", "Label x 2024/01/15 d"},
        });
}

// A detail that is just "reverted", in any case, becomes the letter R. Every other detail here
// stays beside its path with runs of blanks reduced to one. An echo with an argument is kept
// because it names the file. In the last case nothing is left to print, so the input returns with
// both line feeds.
TEST(P4CommandParsers, RevertDropsOnlyTheBareEcho) {
    expect_printed(kP4RevertParser,
                   {
                       {"P4 REVERT\n//depot/a.c#3 - reverted\n", "R //depot/a.c#3"},
                       {"//depot/a.c#3 - Reverted", "R //depot/a.c#3"},
                       {"p4 revert //depot/a.c\n3 files reverted.", "p4 revert //depot/a.c\n3 reverted"},
                       {"//depot/a.c#3  -  was edit,   reverted", "//depot/a.c#3 - was edit, reverted"},
                       {"p4 revert\n\n", "p4 revert\n\n"},
                   });
}

// The method stands before the path once its quotes of both kinds are stripped; when nothing
// remains, the word "resolve" takes its place. The summary is shortened before blanks are
// squeezed: "3 files  resolved" with two blanks misses the phrase and only loses one blank,
// instead of becoming "3 resolved".
TEST(P4CommandParsers, ResolveNamesTheMethodAndShortensTheSummary) {
    expect_printed(kP4ResolveParser,
                   {
                       {"p4 resolve\n//ws/a.c - resolved using theirs\n", "theirs: //ws/a.c"},
                       {"//ws/a.c - resolved using \"'yours'\"", "yours: //ws/a.c"},
                       // The prefix is recognised in any case but cut only as p4 writes it.
                       {"//ws/a.c - Resolved Using yours", "Resolved Using yours: //ws/a.c"},
                       {"//ws/a.c - resolved using ''", "resolve: //ws/a.c"},
                       {"//ws/b.c - skipped", "skip: //ws/b.c"},
                       {"//ws/b.c - Skipped (binary)", "skip: //ws/b.c"},
                       {"Summary: 3 files resolved, 1 conflict remaining.", "Summary: 3 resolved, 1 conflict"},
                       {"2 files resolved, 4 conflicts remaining", "2 resolved, 4 conflicts"},
                       {"3 files  resolved", "3 files resolved"},
                       {"p4 resolve -am\n", "p4 resolve -am"},
                   });
}

TEST(P4InfoParser, FoldsTheKnownFieldsIntoGroups) {
    // Mended: the fields of no group are counted.
    EXPECT_EQ(
        kP4InfoParser.parse(testing::kP4InfoBody),
        doc({Line::Text{"User: ann | Client: ann-ws | Host: build7"}, Line::StatusWord{"Root", "/home/ann/ws"},
             Line::StatusWord{"Cwd", "/home/ann/ws/src"}, Line::Text{"Server: 1666 | SRoot: /p4root"},
             Line::Text{"SDate: 2024/01/15 10:30:45 | Ver: P4D/2023.1 | Case: sensitive"},
             Line::LeftOut{"p4 info field",
                           {"Client address: 10.0.0.7:51234", "Server uptime: 12:00:00", "Server license: none"}}}));
    // The groups set the order of the output, not the input: Ver comes first although the server
    // version is given last. The echo goes even with an argument. A number is scaled only when the
    // field's name speaks of a size, so file size 2048 becomes 2K, from 2048 / 1024, while Owner
    // keeps 2048. A field without a value or without a name still keeps its colon.
    expect_printed(kP4InfoParser,
                   {
                       {"p4 info -s\nServerID: main\n", "ServerID: main"},
                       // Mended: a field given twice keeps both values.
                       {"Client unknown.\nClient unknown: x\nUser name: a\nUser name: b",
                        "User: a\nClient unknown. | User name: b\nClient unknown: x"},
                       {"Server address: ssl:1666\nServer date: 2024-01-15T10:30:45Z",
                        "Server: ssl:1666\nSDate: 2024-01-15T10:30:45Z"},
                       {"Unicode enabled: yes\nCase Handling: insensitive\nServer version: P4D/1",
                        "Ver: P4D/1 | Case: insensitive | Unicode: yes"},
                       {"Peer date: 2024/01/15 10:30:45 +0000\nfile size: 2048\nOwner: 2048\nEmpty:\n: x",
                        "Peer date: 2024/01/15 10:30:45 | file size: 2K | Owner: 2048 | Empty: | : x"},
                   });
    EXPECT_EQ(kP4InfoParser.parse("P4 INFO\n\n"), std::nullopt);
    // Mended: a later command line stays.
    EXPECT_EQ(kP4InfoParser.parse("P4 INFO\n\np4 info -s\n"), doc({Line::Text{"p4 info -s"}}));
}

// Appending leaves what the string already holds, here "x", and ends every line with a line feed.
// The formatter for a single line adds none, so its caller has to separate lines. It also replaces
// a label that is already in the author's text instead of writing two.
TEST(P4DocumentRendering, AppendsEveryLineWithALineFeed) {
    const std::vector<Line> lines = {Line::Branch{"main"}, Line::StatusPath{"R", "//depot/a.c"},
                                     Line::StatusWord{"depot", "//depot/a.c"}};
    std::string out = "x\n";
    append_p4_doc_lines(lines, out);
    EXPECT_EQ(out, "x\nbranch: main\nR //depot/a.c\ndepot: //depot/a.c\n");
    std::string one;
    fmt_p4_doc_line_ref(Line::Author{"Author:  dev1"}, one);
    EXPECT_EQ(one, "au:dev1");
}

// Emptiness is judged after trimming: a raw line of three blanks prints nothing, so the input
// comes back with its own blanks untouched. Otherwise the blanks and empty lines at both ends go,
// while an empty line in the middle stays, as between a and b.
TEST(P4DocumentRendering, ProcessParserGivesTheInputBackWhenNothingIsPrinted) {
    EXPECT_EQ(process_parser(FixedParser(std::vector<Line>{}), "  raw\n"), "  raw\n");
    EXPECT_EQ(process_parser(FixedParser({Line::Raw{"   "}}), " in \n"), " in \n");
    EXPECT_EQ(process_parser(FixedParser({Line::Branch{"main"}, Line::Changeset{"42"}}), "x"),
              "branch: main\ncommit 42");
    EXPECT_EQ(process_parser(FixedParser({Line::Raw{""}, Line::Text{"a"}, Line::Raw{""}, Line::Text{"b  "}}), "x"),
              "a\n\nb");
    // One document line may print as two lines of text.
    EXPECT_EQ(process_parser(FixedParser({Line::DiffHeader{"a", "b"}}), "x"), "--- a\n+++ b");
}

}  // namespace
}  // namespace zantibrel::vcs_p4
