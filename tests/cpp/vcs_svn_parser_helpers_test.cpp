/*
 * Exercises the small text functions behind the svn parsers one at a time: recognising paths,
 * status and revision lines, finding targets, and shortening diff stats, sizes and times. Most of
 * them take one line and answer with a value or with nothing when the line does not fit, so many
 * rows are near misses that must be refused. The property block flush is the exception, since it
 * works on a target, a value list and an output list owned by the caller and changes them in
 * place.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "plugins/vcs/tools/svn/parser_helpers.hpp"
#include "vcs_svn_test_support.hpp"

namespace zantibrel::vcs_svn {
namespace {

// An empty optional means the input was refused, which is not the same as an empty string: the
// seconds table expects "" for "".
struct OptionalTextCase {
    std::string input;
    std::optional<std::string> expected;
};

// A plain word needs a slash, a backslash or a dotted name to pass, so "trunk" fails and "main.c"
// passes. Quotes allow blanks that are refused without them. A URL, a peg revision such as "@123"
// and a bare number like "1.2" are refused although they hold a slash or a dot.
TEST(SvnParserHelpers, LooksLikeVcsPathFollowsSvnRules) {
    const struct {
        const char* text;
        bool path;
    } cases[] = {
        {"src/main.c", true},
        {R"(C:\work\a.c)", true},
        {"Cargo.lock", true},
        {"README.md", true},
        {".gitignore", true},
        {"main.c", true},
        {".", true},
        {"\"src/a b.c\"", true},
        {"trunk", false},
        {"42", false},
        {"src/a.c@123", false},
        {"f(x)", false},
        {"a=b", false},
        {".COM", false},
        {"my file.txt", false},
        {"example.com", true},
        {"", false},
        {"https://x/y", false},
        {"\". x\"", true},
        {"1.2", false},
    };
    for (const auto& c : cases) EXPECT_EQ(looks_like_vcs_path(c.text), c.path) << c.text;
}

TEST(SvnParserHelpers, StatusLineTakesOneCodeThenThePath) {
    const struct {
        const char* line;
        std::optional<std::pair<char, std::string>> expected;
    } cases[] = {
        {"M  src/a.c", std::pair{'M', std::string("src/a.c")}},
        {"?? new.txt", std::pair{'?', std::string("new.txt")}},
        {"R100 old.c new.c", std::pair{'R', std::string("old.c new.c")}},
        {"C075 a b", std::pair{'C', std::string("a b")}},
        {"R1 p", std::pair{'R', std::string("p")}},
        {"!\tgone.c ", std::pair{'!', std::string("gone.c ")}},
        {"X  path", std::nullopt},
        {"MX path", std::nullopt},
        {"M1 path", std::nullopt},
        {"R10x p", std::nullopt},
        {"M", std::nullopt},
        {"  M a", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_svn_status_line(c.line);
        // Ends the test on a mismatch, because the lines below read c.expected whenever parsed
        // holds a value and that must not be empty.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.line;
        if (parsed) {
            EXPECT_EQ(parsed->status, c.expected->first) << c.line;
            EXPECT_EQ(parsed->path, c.expected->second) << c.line;
        }
    }
}

// The prefix is matched with its case, and what remains must still look like a path, so 'trunk'
// gives nothing. Only punctuation outside the quotes is removed: "'.':" yields ".".
TEST(SvnParserHelpers, PathAfterPrefixDropsQuotesColonsAndFullStops) {
    const OptionalTextCase cases[] = {
        {"Updating '.':", "."},
        {"Updating \"lib/x\":", "lib/x"},
        {"Updating 'src/app':", "src/app"},
        {"Updating 'trunk':", std::nullopt},
        {"updating 'a/b':", std::nullopt},
        {"Updating ", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_svn_update_path(c.input), c.expected) << c.input;
    // Here the full stop follows the closing quote and is dropped, while the one inside "a.c"
    // stays.
    EXPECT_EQ(parse_svn_path_after_prefix("Reverted 'src/a.c'.", "Reverted "), "src/a.c");
}

// Only the first quoted text is looked at, with the blanks inside its quotes trimmed: of 'a/b' and
// 'c/d' the first is returned. A lone apostrophe, as in "it's", opens a quote that does not close.
TEST(SvnParserHelpers, FirstQuotedPathNeedsBothQuotesAndAPath) {
    const OptionalTextCase cases[] = {
        {"Properties on 'src/app.c':", "src/app.c"},
        {"Properties on 'trunk':", std::nullopt},
        {"it's", std::nullopt},
        {"'  a/b  ' and 'c/d'", "a/b"},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_svn_first_quoted_path(c.input), c.expected) << c.input;
}

// An "r" already there is not doubled, and with no digits behind it it is accepted alone. Anything
// but digits after the number, as in "12a", refuses the line.
TEST(SvnParserHelpers, RevisionLineGivesRAndTheDigits) {
    const OptionalTextCase cases[] = {
        {"Updated to revision 12.", "r12"},         {"Updated to revision r", "r"},
        {"Updated to revision 12a.", std::nullopt}, {"Updated to revision  .", std::nullopt},
        {"At revision 77", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_svn_revision_line(c.input, "Updated to revision "), c.expected);
    EXPECT_EQ(parse_svn_revision_line("At revision r77", "At revision "), "r77");
}

// Blank lines before the command are skipped, case is ignored and a "\r" at the end does not reach
// the target. With two arguments the last one wins, so the switch gives "." and not the branch. A
// command further down the text does not count.
TEST(SvnParserHelpers, CommandTargetIsTheLastWordOfTheFirstLineOnly) {
    const OptionalTextCase cases[] = {
        {"svn switch ^/branches/b1 .\n", "."},
        {"\n  SVN Switch file:///repo/b\r\nSwitched\n", "file:///repo/b"},
        {"", std::nullopt},
        {"svn switch\n", std::nullopt},
        {"U a.c\nsvn switch ^/b\n", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(extract_svn_cmd_target(c.input, "svn switch"), c.expected);
}

// A missing insertion or deletion count is written as 0. A line can be recognised and still stay
// as it is, such as the binary one, which has no line count to keep.
TEST(SvnParserHelpers, DiffStatLinesAreRecognisedAndShortened) {
    const struct {
        const char* line;
        bool stat;
        const char* compact;
    } cases[] = {
        {" a.c |  3 ++-", true, "a.c:3"},
        {"src/main.c | 12 ++++----", true, "src/main.c:12"},
        {"3 files changed, 10 insertions(+), 2 deletions(-)", true, "3 files changed +10 -2"},
        {"1 file changed, 1 insertion(+)", true, "1 file changed +1 -0"},
        {"2 files changed", true, "2 files changed +0 -0"},
        {"many files changed", true, "many files changed"},
        {"logo.png | Bin 0 -> 1234 bytes", true, "logo.png | Bin 0 -> 1234 bytes"},
        {"| 3", false, "| 3"},
        {"a.c |", false, "a.c |"},
        {"plain text", false, "plain text"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_diff_stat_line(c.line), c.stat) << c.line;
        // Lines that are no stat come back unchanged, so this function can be called without
        // asking is_diff_stat_line first.
        EXPECT_EQ(compact_diff_stat_line(c.line), c.compact) << c.line;
    }
}

// Sizes are divided by 1024 per unit and written with one decimal: 1234 / 1024 = 1.205 gives
// "1.2K". 1075 is 1.0498K and is written "1K", but 2047, at 1.999K, rounds up and keeps its
// decimal as "2.0K". T is the largest unit, hence "1024T". A plus sign survives only below 1024,
// and a number too large for 64 bits is refused.
TEST(SvnParserHelpers, SizesUnderOneKibibyteStayAsWritten) {
    const OptionalTextCase cases[] = {
        {"512", "512"},
        {"+512", "+512"},
        {"1023", "1023"},
        {"+1024", "1K"},
        {"1075", "1K"},
        {"1234", "1.2K"},
        {"1280", "1.2K"},
        {"1536", "1.5K"},
        {"2047", "2.0K"},
        {"1048576", "1M"},
        {"1099511627776", "1T"},
        {"1125899906842624", "1024T"},
        {"-5", std::nullopt},
        {"+", std::nullopt},
        {"", std::nullopt},
        {"12k", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(format_svn_size(c.input), c.expected) << c.input;
}

// Seconds need two digits after a full hour and minute, so "10:30:4" is left alone. When they go,
// the rest goes with them, as the "Z" does; without seconds even a zone stays.
TEST(SvnParserHelpers, SecondsGoOnlyWhenAClockHasThem) {
    const OptionalTextCase cases[] = {
        {"2024-01-15 10:30:45", "2024-01-15 10:30"},
        {"12:34:56Z", "12:34"},
        {"2024-01-15 10:30 +0000", "2024-01-15 10:30 +0000"},
        {"2024-01-15 10:30", "2024-01-15 10:30"},
        {"10:3x", "10:3x"},
        {"10:30:4", "10:30:4"},
        {"no colon", "no colon"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(strip_svn_seconds(c.input), c.expected) << c.input;
}

TEST(SvnParserHelpers, PropBlockFlushNeedsATarget) {
    std::vector<VcsDocLine> lines;
    // All three objects are passed to each flush below, so every step starts from what the one
    // before left behind.
    std::optional<std::string> target = "src/a.c";
    std::vector<std::string> values;
    // Mended: a target without values is written too.
    flush_svn_prop_block(target, values, lines);
    // Must be fatal, since the next line reads lines[0].
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(testing::describe(lines[0]), "Text:PROPS:src/a.c");
    EXPECT_FALSE(target);

    // The first flush emptied the target, so this one writes nothing and leaves both values in
    // place for a later target.
    lines.clear();
    values = {"svn=ignore *.o", "svn=eol-style native"};
    flush_svn_prop_block(target, values, lines);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(values.size(), 2U);

    // The same values are now written, joined by "; ", and only this successful flush clears them
    // along with the target.
    target = "src/a.c";
    flush_svn_prop_block(target, values, lines);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(testing::describe(lines[0]), "Text:PROPS:src/a.c | svn=ignore *.o; svn=eol-style native");
    EXPECT_TRUE(values.empty());
    EXPECT_FALSE(target);
}

}  // namespace
}  // namespace zantibrel::vcs_svn
