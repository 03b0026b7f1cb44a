/*
 * Checks that a pattern naming Unicode classes can be swapped for an ASCII-only twin whenever the
 * searched text holds nothing but ASCII and class-free characters. The idea rests on two halves:
 * the rewrite must keep the ASCII members of each class, and the class-free table must hold no
 * character that such a class would match. Fixed cases pin down the rewrite and the text check,
 * and a sweep over the code points compares the table with RE2's own classes. A randomized
 * comparison then runs pattern and twin side by side on the same text. The tests share no state
 * and can run in any order.
 */
#include "base/utils/ascii_twin_pattern.hpp"

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "quiet_re2_options.hpp"
#include <re2/re2.h>

#include "base/utils/class_free_text.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/utf8.hpp"

namespace zantibrel {
namespace {

struct TwinCase {
    const char* name;
    std::string pattern;
    // Empty when no twin is given, whether because there is nothing to rewrite, as in "[a-z]+\\d",
    // or because the pattern is turned down, as with "\\p{Greek}".
    std::optional<std::string> twin;
};

// Dropping non-ASCII members must not change what the rest means. In "[\\x{85}^a-]" the first
// member goes, which would leave ^ in front and negate the set, so it comes out escaped as
// "[\\^a\\-]". Under (?i) the range U+0100 to U+0200 holds the long s, U+017F, which folds to s;
// dropping the range would lose an ASCII match, so no twin is given.
TEST(AsciiTwinPattern, ReadsEachUnicodeClassAsItsAsciiMembers) {
    const std::string word(re::kWord);
    const std::vector<TwinCase> cases = {
        {"word class", word + "+", "[A-Za-z0-9_]+"},
        {"space class", std::string(re::kSpace) + "*x", "[\\t\\n\\v\\f\\r ]*x"},
        {"negated space class", "[^" + std::string(re::kSpaceChars) + "]+", "[^\\t\\n\\v\\f\\r ]+"},
        {"digit outside brackets", "\\p{Nd}{4}-\\pN", "[0-9]{4}-[0-9]"},
        {"negated name outside brackets", "\\P{L}", "[^A-Za-z]"},
        {"mark alone matches nothing", "a\\p{M}", "a[^\\x00-\\x{10FFFF}]"},
        {"negated mark matches anything", "\\P{M}", "[\\x00-\\x{10FFFF}]"},
        {"range clipped at ASCII", "[ -\\x{9F}]", "[ -\\x7F]"},
        {"range reaching class-free characters", "[ -\\x{3000}]", std::nullopt},
        {"space members dropped under case folding", "(?i)[^" + std::string(re::kSpaceChars) + "]",
         "(?i)[^\\t\\n\\v\\f\\r ]"},
        {"long s under case folding", "(?i)[\\x{100}-\\x{200}\\p{L}]", std::nullopt},
        {"literal bracket members kept apart", "[\\x{85}^a-]", "[\\^a\\-]"},
        {"leading bracket closer is a member", "[]\\p{Pc}]", "[\\]_]"},
        {"posix class and groups kept", "(?P<w>[[:alpha:]\\p{L}])\\Q[\\p{L}]\\E",
         "(?P<w>[[:alpha:]A-Za-z])\\Q[\\p{L}]\\E"},
        {"case folding keeps class names", "(?i)[\\p{L}]x", "(?i)[A-Za-z]x"},
        {"nothing to change", "[a-z]+\\d", std::nullopt},
        {"non-ASCII literal outside brackets", "a\\x{2018}", std::nullopt},
        {"class-free member dropped", "[a\\x{2018}]", std::nullopt},
        {"negated class-free member dropped", "[^\\x{2192}]", std::nullopt},
        {"non-ASCII member under case folding", "(?i)[\\x{212A}]", std::nullopt},
        {"unknown class name", "\\p{Greek}", std::nullopt},
        {"negated name inside brackets", "[\\P{L}]", std::nullopt},
        {"octal escape", "\\p{L}\\101", std::nullopt},
        {"raw non-ASCII byte", "\\p{L}\xE2\x80\x98", std::nullopt},
    };
    for (const TwinCase& c : cases) {
        // The comparison is on the exact text, so an equivalent twin spelled differently fails
        // too.
        EXPECT_EQ(ascii_twin_pattern(c.pattern, false), c.twin) << c.name;
    }
    // The range holds U+212A, which folds to k. The pattern itself has no (?i), so the folding is
    // known only from the second argument.
    EXPECT_EQ(ascii_twin_pattern("[\\x{2100}-\\x{2130}\\p{L}]", true), std::nullopt)
        << "kelvin sign under folding asked by the options";
}

// Every code point the table calls class-free lies outside the classes our
// patterns name, and outside the ASCII word class under case folding.
TEST(ClassFreeText, TheTableHoldsNoCharacterOfAnyNamedClass) {
    const re2::RE2 classes("[\\p{L}\\p{M}\\p{N}\\p{Pc}" + std::string(re::kSpaceChars) + "]", quiet_options());
    // RE2 folds beyond ASCII: this set also matches U+017F through s and U+212A through k.
    const re2::RE2 folded("(?i)[A-Za-z0-9_]", quiet_options());
    // A pattern that failed to compile would match nothing, and the ASSERT_FALSE on it below would
    // pass without testing anything.
    ASSERT_TRUE(classes.ok());
    std::size_t class_free = 0;
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
        if (!is_class_free_char(c)) continue;
        ++class_free;
        std::string text;
        append_utf8(text, c);
        ASSERT_FALSE(re2::RE2::FullMatch(text, classes)) << std::hex << static_cast<std::uint32_t>(c);
        ASSERT_FALSE(re2::RE2::FullMatch(text, folded)) << std::hex << static_cast<std::uint32_t>(c);
    }
    // Guards against an empty or nearly empty table, for which the loop would skip its checks and
    // still pass.
    EXPECT_GT(class_free, 1000U);
}

// The no-break space literal is split in two because b is a hex digit and would otherwise be read
// as part of the \xA0 escape.
TEST(ClassFreeText, AcceptsAsciiAndClassFreeCharactersOnly) {
    const struct {
        std::string_view text;
        bool class_free;
    } cases[] = {
        {"", true},
        {"plain ascii text with\ttabs\n", true},
        {"error: \xE2\x80\x98main\xE2\x80\x99 \xE2\x86\x92 \xE2\x94\x80\xE2\x94\x80 \xF0\x9F\x9A\x80", true},
        {"caf\xC3\xA9", false},  // a letter
        {"a\xC2\xA0"
         "b",
         false},                  // no-break space
        {"x\xC2\xB2", false},     // superscript two: a number
        {"\xE2\x80\xBF", false},  // undertie: connector punctuation
        {"ok \xFF\xFE", false},   // ill-formed
        {"\xEF\xBF\xBD", false},  // the replacement character
    };
    for (const auto& c : cases) EXPECT_EQ(is_class_free_text(c.text), c.class_free) << c.text;
}

// Random text of ASCII and class-free characters: the twin and the pattern
// find the same matches with the same groups.
TEST(AsciiTwinPattern, FindsWhatThePatternFindsOnClassFreeText) {
    const std::string word(re::kWordChars);
    const std::string space(re::kSpace);
    const std::vector<std::string> patterns = {
        unicode_pattern(
            "(?P<pre>-[IL]|[ "
            "\\t(\"'\\(])(?P<path>(?:[a-zA-Z]:\\\\|[/.])[\\w\\.\\-\\+_~=@#]+(?:[/\\\\][\\w\\.\\-\\+_~=@#]+)*)"),
        unicode_pattern("^(?:\\d{9,}|\\d{4}[-./]\\d{2}[-./]\\d{2}|\\d{1,2}:\\d{2}:\\d{2}|[A-Z][a-z]{2} +\\d{1,2} "
                        "\\d{2}:\\d{2})\\s"),
        "(-[DIULfWom][" + word + "\\.\\-\\+=]+|-std=" + std::string(re::kWord) + "+|-O[0-9z]+|-Wall)",
        "(?:at|in)" + space + "+[" + word + ":\\(\\)\\[\\]<>]+(?:" + space + "+\\(.*\\))?",
        unicode_pattern("^\\s*[A-Z]\\w*(?:Error|Exception)(?: \\[[^\\]]*\\])?: (\\S+)"),
        unicode_pattern("(?m)^(\\W*)(\\w+)\\s*=\\s*(\\S*)$"),
        unicode_pattern("(?i)(\\w+)[^\\s\\w]+(\\p{L}*)"),
    };
    // Each piece holds whole UTF-8 characters, so joining them in any order stays well-formed.
    const std::vector<std::string> pieces = {
        "a",
        "Z",
        "z",
        "_",
        "7",
        "9",
        "0",
        "1999",
        "2024-01-02",
        "12:30:45",
        " ",
        "\t",
        "\n",
        "-",
        "-I",
        "-std=",
        "/usr/x.h",
        ".",
        "(",
        ")",
        "[",
        "]",
        ":",
        "=",
        "at ",
        "in ",
        "Error: ",
        "TypeError",
        "Jan  3 10:00",
        "\xE2\x80\x98",
        "\xE2\x80\x99",
        "\xE2\x86\x92",
        "\xE2\x80\xA6",
        "\xC2\xAB",
        "\xF0\x9F\x94\xA5",
        "\xC3\x97",
        "'",
        "\"",
    };
    // The constant seed gives the same texts on every run, so a failure can be repeated. One
    // generator serves all patterns, so adding a pattern or piece changes the texts drawn after
    // it.
    std::mt19937 random(20261213);
    for (const std::string& pattern : patterns) {
        const std::optional<std::string> twin_text = ascii_twin_pattern(pattern, false);
        // Stops the test before the empty optional would be dereferenced below.
        ASSERT_TRUE(twin_text.has_value()) << pattern;
        const re2::RE2 full(pattern, quiet_options());
        const re2::RE2 twin(*twin_text, quiet_options());
        ASSERT_TRUE(full.ok() && twin.ok()) << pattern;
        // One more than the capturing groups, since slot 0 receives the whole match.
        const int groups = full.NumberOfCapturingGroups() + 1;
        ASSERT_EQ(groups, twin.NumberOfCapturingGroups() + 1);
        for (int round = 0; round < 400; ++round) {
            std::string text;
            // Gives 0 to 23 pieces, so the empty text is tried as well.
            const std::size_t count = random() % 24;
            for (std::size_t i = 0; i < count; ++i) text += pieces[random() % pieces.size()];
            ASSERT_TRUE(is_class_free_text(text));
            std::vector<re2::StringPiece> full_groups(groups);
            std::vector<re2::StringPiece> twin_groups(groups);
            // Steps by whole characters up to and including the end of the text, where an empty
            // match is still possible. The added space gives the last step a character to cross,
            // so start can pass text.size() and end the loop.
            for (std::size_t start = 0; start <= text.size(); start = next_char_boundary(text + " ", start)) {
                const bool full_found =
                    full.Match(text, start, text.size(), re2::RE2::UNANCHORED, full_groups.data(), groups);
                const bool twin_found =
                    twin.Match(text, start, text.size(), re2::RE2::UNANCHORED, twin_groups.data(), groups);
                ASSERT_EQ(full_found, twin_found) << pattern << " on " << text;
                // An unanchored search from here already covered the later starts, so they would
                // find nothing either.
                if (!full_found) break;
                for (int g = 0; g < groups; ++g) {
                    // Both searches return views into the same text, so equal pointers mean equal
                    // positions. This also tells a group that took no part, whose pointer is null,
                    // from one that matched empty text.
                    ASSERT_EQ(full_groups[g].data(), twin_groups[g].data()) << pattern << " on " << text;
                    ASSERT_EQ(full_groups[g].size(), twin_groups[g].size()) << pattern << " on " << text;
                }
            }
        }
    }
}

}  // namespace
}  // namespace zantibrel
