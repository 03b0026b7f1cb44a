/*
 * Checks the step that rewrites a regular expression's named groups as plain ones and hands back
 * each name with its group number. One table fixes the rewritten patterns and the numbers, and a
 * second lists patterns for which the step must return nothing. The last test runs Regex and RE2
 * on the same pattern and text and compares their group counts, name numbers and matched pieces.
 */
#include "base/utils/group_names.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <re2/re2.h>

#include "quiet_re2_options.hpp"

#include "base/utils/regex.hpp"
#include "base/utils/unicode_pattern.hpp"

namespace zantibrel {
namespace {

using Names = std::vector<std::pair<std::string, int>>;

TEST(GroupNames, WritesNamedGroupsAsPlainOnesAndNumbersThemInOpeningOrder) {
    // Numbers count each capturing group, named or not, by its opening parenthesis: in
    // "((?P<outer>(?P<inner>q)))" the plain group takes 1, so outer is 2 and inner 3. "(?:" and
    // "(?i)" capture nothing and take no number.
    const struct {
        const char* pattern;
        const char* unnamed;
        Names names;
    } cases[] = {
        {"(?P<a>x)", "(x)", {{"a", 1}}},
        {"(x)(?:y)(?P<b>z)(?i)(?P<c_1>w)", "(x)(?:y)(z)(?i)(w)", {{"b", 2}, {"c_1", 3}}},
        {"((?P<outer>(?P<inner>q)))", "(((q)))", {{"outer", 2}, {"inner", 3}}},
        // Escaped or bracketed parentheses open no group.
        {"\\((?P<a>x)", "\\((x)", {{"a", 1}}},
        {"[(](?P<a>x)", "[(](x)", {{"a", 1}}},
        {"[](](?P<a>x)", "[](](x)", {{"a", 1}}},
        {"[^]\\]((][[:alpha:]](?P<a>x)", "[^]\\]((][[:alpha:]](x)", {{"a", 1}}},
        {"\\Q(?P<no>\\E(?P<a>x)", "\\Q(?P<no>\\E(x)", {{"a", 1}}},
    };
    for (const auto& c : cases) {
        const std::optional<UnnamedGroups> read = without_group_names(c.pattern);
        ASSERT_TRUE(read.has_value()) << c.pattern;
        EXPECT_EQ(read->pattern, c.unnamed) << c.pattern;
        EXPECT_EQ(read->names, c.names) << c.pattern;
    }
}

TEST(GroupNames, LeavesToTheLibraryWhatItIsNotSureOf) {
    // An empty result doesn't by itself mean a bad pattern: "(x)" is valid and merely has no name
    // to take out.
    const char* cases[] = {
        "(x)",               // no name
        "(?P<a>x)(?P<a>y)",  // a name given twice
        "(?P<>x)",           // an empty name
        "(?P<a-b>x)",        // not word characters
        "(?P<a",             // unclosed
        "(?<a>x)",           // another way of naming
        "(?P=a)",
        "[(?P<a>x)",    // an unclosed bracket
        "\\Q(?P<a>x)",  // all quoted
    };
    for (const char* pattern : cases) EXPECT_FALSE(without_group_names(pattern).has_value()) << pattern;
}

// A fixed pattern finds what the library's own reading of its names finds:
// the same numbers for the same names, and the same groups in a match.
TEST(GroupNames, FixedPatternsNumberTheirNamesAsTheLibraryDoes) {
    const struct {
        std::string pattern;
        std::vector<std::string> names;
        std::string text;
    } cases[] = {
        {unicode_pattern(
             R"((?:^|\]\s*)(?P<file>[^:\n\[\]]+):(?P<line>\d+):(?P<col>\d+):\s*(?P<lvl>error|warning): (?P<msg>.*)$)"),
         {"file", "line", "col", "lvl", "msg", "absent"},
         "[3/9] src/a.c:12:5: error: boom"},
        {R"((a)(?P<first>b)?(c)(?P<second>d))", {"first", "second"}, "acd"},
    };
    for (const auto& c : cases) {
        const Regex ours(c.pattern);
        const re2::RE2 library(c.pattern, quiet_options());
        ASSERT_TRUE(library.ok()) << c.pattern;
        EXPECT_EQ(ours.group_count(), library.NumberOfCapturingGroups()) << c.pattern;
        for (const std::string& name : c.names) {
            const auto known = library.NamedCapturingGroups().find(name);
            // A name the pattern lacks, such as "absent", must give -1, since 0 is the number of
            // the whole match.
            EXPECT_EQ(ours.group_index(name), known == library.NamedCapturingGroups().end() ? -1 : known->second)
                << c.pattern << " " << name;
        }
        const std::optional<RegexMatch> match = ours.find(c.text);
        ASSERT_TRUE(match.has_value()) << c.pattern;
        // Slot 0 takes the whole match, hence one slot more than there are groups.
        std::vector<re2::StringPiece> pieces(library.NumberOfCapturingGroups() + 1);
        ASSERT_TRUE(library.Match(c.text, 0, c.text.size(), re2::RE2::UNANCHORED, pieces.data(),
                                  static_cast<int>(pieces.size())));
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // A null data pointer marks a group that took no part in the match, which differs from
            // one that matched empty text. In "acd" the optional "b" is skipped, so group 2 must
            // be nullopt while groups 1, 3 and 4 hold "a", "c" and "d".
            const std::optional<std::string_view> expected =
                pieces[i].data() ? std::optional<std::string_view>(std::string_view(pieces[i].data(), pieces[i].size()))
                                 : std::nullopt;
            EXPECT_EQ(match->groups[i], expected) << c.pattern << " group " << i;
        }
    }
}

}  // namespace
}  // namespace zantibrel
