/*
 * Holds the hand-written readers of gcc and ninja log lines to the regular expressions they stand
 * for. Helpers run reader and pattern on the same text and compare what each returns; the tests
 * feed them fixed edge cases first, then thousands of random texts put together from pieces that
 * matter to the pattern. The blank-led search has no pattern and is compared with a plain string
 * search instead. Generators start from fixed seeds, so a failure can be met again.
 */
#include "plugins/gcc_log_plugin/pattern_readers.hpp"

#include <gtest/gtest.h>

#include <span>

#include "plugins/gcc_log_plugin/blank_led_search.hpp"
#include "plugins/gcc_log_plugin/patterns.hpp"
#include "random_text.hpp"

namespace zantibrel::gcc_log {
namespace {

// Compares the whole lists, so a missed match, an extra one or a different order fails.
void expect_include_paths_as_pattern(std::string_view text) {
    EXPECT_EQ(gcc_include_path_matches(text), gcc_include_path_regex().find_all_whole(text)) << text;
}

void expect_ninja_step_as_pattern(std::string_view text) {
    const auto read = read_ninja_step(text);
    const auto match = ninja_step_regex().find(text);
    // Whether there is a match at all is settled first. A failed ASSERT leaves only this helper,
    // so the calling test goes on to its next text.
    ASSERT_EQ(read.has_value(), match.has_value()) << text;
    // Both sides agree on no match here, and the optionals below must not be dereferenced.
    if (!read) return;
    EXPECT_EQ(read->step, *match->groups[kNinjaStep]) << text;
    EXPECT_EQ(read->message, *match->groups[kNinjaMessage]) << text;
    // Views into the text, not copies.
    EXPECT_EQ(read->message.data(), match->groups[kNinjaMessage]->data()) << text;
}

TEST(GccLogPatternReaders, IncludePathsAsThePatternFindsThem) {
    struct Case {
        std::string text;
        std::vector<std::string_view> expected;
    };
    // A match keeps the character that opens it, such as the bracket in "(/src/a.c" or the tab
    // before ".hidden", but not the closing one. "-L../lib" counts while "-L./lib" does not, and a
    // lone "/" is no path.
    const Case cases[] = {
        {"gcc -I/usr/include -L./lib -L../lib -c a.c", {"-I/usr/include", "-L../lib"}},
        {"see (/src/a.c) and \"C:\\w\\x.h\"", {"(/src/a.c", "\"C:\\w\\x.h"}},
        {"-I/ -Ia.c /", {}},
        {"\t.hidden/out.o ./x", {"\t.hidden/out.o"}},
        // Typographic quotes are no path bytes and open no path.
        {"in \xE2\x80\x98 /usr/a.h\xE2\x80\x99 \xE2\x80\x98/b.h -I/x", {" /usr/a.h", "-I/x"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // The stated result is checked besides the comparison, which alone would pass if reader
        // and pattern were wrong in the same way.
        EXPECT_EQ(gcc_include_path_matches(c.text), c.expected) << c.text;
        expect_include_paths_as_pattern(c.text);
    }
    // "C:\\" goes in whole because single pieces would seldom line up to a drive prefix. The
    // two-byte Greek letter brings in path text beyond ASCII.
    std::vector<std::string> pieces = {"-", "I", "L",    " ", "\t", "(", "\"", "'",        "/", "\\",
                                       ".", "a", "C:\\", "_", "+",  "#", ":",  "\xCE\xB1", "\n"};
    pieces.insert(pieces.end(), {"\xE2\x80\x98", "\xE2\x80\x99"});  // class-free: read by hand
    std::mt19937 random(7);
    for (int round = 0; round < 4000; ++round)
        expect_include_paths_as_pattern(testing::random_text(random, pieces, 16));
}

TEST(GccLogPatternReaders, NinjaStepAsThePatternReadsIt) {
    // These rows state no result: the pattern decides, and the reader has to follow it. They vary
    // the blanks after the bracket, line breaks, missing numbers and text before the step.
    const std::string cases[] = {"[1/20] Building CXX object a.o",
                                 "[1/20]",
                                 "[1/20] ",
                                 "[1/20]  x",
                                 "[12/3]\tx\ty",
                                 "[1/2] a\nb",
                                 "[1/2]  \n",
                                 "[1/2] \n ",
                                 "[/2] x",
                                 "[1/] x",
                                 "[1/2]x",
                                 " [1/2] x",
                                 "[1/2] \r"};
    for (const std::string& text : cases) expect_ninja_step_as_pattern(text);
    // Asserted first because the lines below dereference the result. The step comes without its
    // brackets, and the message without the three blanks before it.
    ASSERT_TRUE(read_ninja_step("[3/10]   Linking a"));
    EXPECT_EQ(read_ninja_step("[3/10]   Linking a")->step, "3/10");
    EXPECT_EQ(read_ninja_step("[3/10]   Linking a")->message, "Linking a");
    // Besides plain digits and blanks there are a Devanagari digit and a no-break space, where a
    // reader that knows only ASCII could part from a pattern that reads Unicode classes.
    std::vector<std::string> pieces = {"[",  "]",  "1", "42",           "/",       " ", "\t",
                                       "\n", "\r", "x", "\xE0\xA5\xA7", "\xC2\xA0"};
    pieces.insert(pieces.end(), {"\xE2\x80\x98", "\xE2\x80\x99"});  // class-free: read by hand
    std::mt19937 random(3);
    for (int round = 0; round < 4000; ++round) {
        // A bracket in front gives each text a chance to become a step. The next line starts from
        // a finished "[1/2]", so that its random part is spent on the blanks and the message.
        expect_ninja_step_as_pattern("[" + testing::random_text(random, pieces, 10));
        expect_ninja_step_as_pattern("[1/2]" + testing::random_text(random, pieces, 6));
    }
}

// Checks all five parts, since a reader could find the diagnostic and still cut it at a different
// colon or blank.
void expect_diagnostic_as_pattern(std::string_view text) {
    const auto read = read_gcc_diagnostic(text);
    const auto match = diagnostic_regex().find(text);
    ASSERT_EQ(read.has_value(), match.has_value()) << text;
    if (!read) return;
    EXPECT_EQ(read->file, *match->groups[kDiagnosticFile]) << text;
    EXPECT_EQ(read->line, *match->groups[kDiagnosticLine]) << text;
    EXPECT_EQ(read->column, *match->groups[kDiagnosticColumn]) << text;
    EXPECT_EQ(read->level, *match->groups[kDiagnosticLevel]) << text;
    EXPECT_EQ(read->message, *match->groups[kDiagnosticMessage]) << text;
}

TEST(GccLogPatternReaders, DiagnosticAsThePatternReadsIt) {
    // The rows press on where the file name starts and ends: after a progress mark, with brackets
    // inside it, or made of blanks alone. Others drop the column, the blank after the level, or
    // break the line within the message.
    const std::string cases[] = {"src/a.c:12:5: error: expected ';'",
                                 "[ 50%] src/a.c:1:2: warning: unused x",
                                 "[2/9] ]  :3:4: note: blank file",
                                 "a.c:1:2:fatal error: x",
                                 "a.c:1:2: fatal error: no such file",
                                 "a.c:1:2: error:x",
                                 "a.c:1: error: x",
                                 "a.c:1:2: error: x\ny",
                                 "]\n:1:2: note: x",
                                 "[x] a[b]c:1:2: note: m",
                                 "a.c:1:2: error: expected \xE2\x80\x98;\xE2\x80\x99",
                                 "\xE2\x80\x98 a.c\xE2\x80\x99:1:2: note: x",
                                 ""};
    for (const std::string& text : cases) expect_diagnostic_as_pattern(text);
    // States one result outright: the "[ 50%] " mark is not part of the file, and the blank after
    // "error:" is not part of the message.
    const auto diagnostic = read_gcc_diagnostic("[ 50%] src/a.c:12:5: error: expected ';'");
    ASSERT_TRUE(diagnostic);
    EXPECT_EQ(diagnostic->file, "src/a.c");
    EXPECT_EQ(diagnostic->level, "error");
    EXPECT_EQ(diagnostic->message, "expected ';'");
    // Level words and ": " are whole pieces, as single letters would almost never spell a level.
    std::vector<std::string> pieces = {"a.c",  " ",           "\t", "\n",           ":",       "1",
                                       "23",   "]",           "[",  ": ",           "error",   "warning",
                                       "note", "fatal error", "x",  "\xE0\xA5\xA7", "\xC2\xA0"};
    pieces.insert(pieces.end(), {"\xE2\x80\x98", "\xE2\x80\x99"});  // class-free: read by hand
    std::mt19937 random(17);
    for (int round = 0; round < 6000; ++round) {
        expect_diagnostic_as_pattern(testing::random_text(random, pieces, 12));
        // With the location already in place, the random pieces fall on the level and the message,
        // which fully random texts seldom reach.
        expect_diagnostic_as_pattern("a.c:1:2:" + testing::random_text(random, pieces, 5));
    }
}

// A yes-or-no reader that stands for a pattern: each case as stated and as
// the pattern answers it, and random texts of the pieces as the pattern
// answers them.
struct YesOrNoCase {
    std::string text;
    bool yes;
};

// Takes a plain function pointer, so a reader must have exactly this signature to be checked here.
void expect_reader_as_pattern(bool (*reader)(std::string_view), const Regex& pattern,
                              std::span<const YesOrNoCase> cases, const std::vector<std::string>& pieces) {
    for (const YesOrNoCase& c : cases) {
        EXPECT_EQ(reader(c.text), c.yes) << c.text;
        // The pattern is held to the stated answer too, so a changed pattern shows up even if the
        // reader was changed along with it.
        EXPECT_EQ(pattern.is_match(c.text), c.yes) << c.text;
    }
    // Seeded anew on each call, so the texts of one reader do not depend on which tests ran before
    // it.
    std::mt19937 random(13);
    for (int round = 0; round < 4000; ++round) {
        const std::string text = testing::random_text(random, pieces, 8);
        // Stops at the first difference, as one broken rule would otherwise repeat itself over
        // many of the 4000 rounds.
        ASSERT_EQ(reader(text), pattern.is_match(text)) << text;
    }
}

TEST(GccLogPatternReaders, PathPlaceholderAsThePatternFindsIt) {
    // A placeholder is "$P" with a digit right behind it, anywhere in the text. In "$P$P5" the
    // first "$P" fails, and the search has to go on to the second.
    const YesOrNoCase cases[] = {
        {"", false},
        {"$P", false},
        {"$P1", true},
        {"a $Px $P", false},
        {"$P$P5", true},
        {"$p1 P1 $1", false},
        // A digit of another script is a digit to the pattern; other bytes
        // past ASCII are not.
        {"$P\xE0\xA5\xA7", true},
        {"$P\xC3\xA9 $P7", true},
        {"$P\xC3\xA9", false},
    };
    // "$P" is given whole as well as in halves, so both full placeholders and broken ones turn up
    // often.
    expect_reader_as_pattern(holds_path_placeholder, path_placeholder_regex(), cases,
                             {"$", "P", "$P", "7", "x", " ", "\xE0\xA5\xA7", "\xC3\xA9", "\n"});
}

TEST(GccLogPatternReaders, DiagnosticContextAsThePatternReadsIt) {
    // Before the bar may stand blanks and at most one number, with a blank right before the bar:
    // "12|" and "1 2 | x" fail. A line break counts as a leading blank, yet one after the bar's
    // text makes the answer no.
    const YesOrNoCase cases[] = {
        {"   12 |   int x = y;", true},
        {"      |       ^", true},
        // A bare bar stands in gcc's indented gutter; at the first column it
        // opens another tool's quoted line (configure's conftest program).
        {"|", false},
        {"| /* confdefs.h */", false},
        {" |", true},
        {"12|", false},
        {"1 2 | x", false},
        {"a | b", false},
        {"  | x\n", false},
        {"\n 3\t| x", true},
        {" 3 | \xE2\x80\x98x\xE2\x80\x99", true},
        {"\xE2\x80\x98 3 | x", false},
        {"", false},
    };
    // Digits and blanks of other scripts are the pattern's to read.
    expect_reader_as_pattern(reads_as_diagnostic_context, diagnostic_context_regex(), cases,
                             {" ", "\t", "\n", "|", "1", "42", "x", "\xE0\xA5\xA7", "\xC2\xA0", "\r", "\xE2\x80\x98"});
}

TEST(GccLogPatternReaders, FindAfterBlankAsAPlainSearch) {
    // The result is the place of the blank, not of the word: in "a- b - c" the "- " at 1 has no
    // blank before it, and the blank that counts is at 4. A word at the very start is not found.
    EXPECT_EQ(find_after_blank("", "- "), std::string_view::npos);
    EXPECT_EQ(find_after_blank("- x", "- "), std::string_view::npos);
    EXPECT_EQ(find_after_blank("a- b - c", "- "), 4u);
    EXPECT_EQ(find_after_blank("make: *** Error 1", "Error "), 9u);
    // "Error" and "-" without their blank give near misses. The tab and the no-break space check
    // that only a plain space counts as the blank.
    const std::vector<std::string> pieces = {" ", "-", "- ", "Error", "Error ", "Test ", "x", "\t", "\xC2\xA0"};
    const std::string_view words[] = {"- ", "Error ", "Test "};
    std::mt19937 random(17);
    for (int round = 0; round < 4000; ++round) {
        const std::string text = testing::random_text(random, pieces, 10);
        for (const std::string_view word : words) {
            // Searching for the space and the word as one string is slower to set up but plainly
            // right, and it gives the same position convention.
            ASSERT_EQ(find_after_blank(text, word), text.find(" " + std::string(word))) << text << '/' << word;
        }
    }
}

}  // namespace
}  // namespace zantibrel::gcc_log
