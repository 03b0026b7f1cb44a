#include "core/dictionary_engine/dictionary_expansion.hpp"

#include <gtest/gtest.h>

#include <random>

#include "core/dictionary_engine/placeholder_syntax.hpp"

#include "address_space_cap.hpp"

namespace zantibrel {
namespace {

Dictionary sample_dictionary() {
    Dictionary dict;
    dict.paths.insert_or_assign("$P1", "/a/b");
    dict.paths.insert_or_assign("$P2", "$D2/deep.c");
    dict.packages.insert_or_assign("$PK1", "lodash");
    dict.directories.insert_or_assign("$D1", "/home/user/project");
    dict.directories.insert_or_assign("$D2", "$D1/src");
    dict.macros.insert_or_assign("$M1", "grow $M1");
    dict.flags.insert_or_assign("$C1", "gcc -c x.c");
    return dict;
}

TEST(DictionaryExpansion, ExpandTokensBoundaries) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"$P1", "/a/b"},
        {"see $P1/x.c", "see /a/b/x.c"},
        {"$P1y and $P1_z and $P12", "$P1y and $P1_z and $P12"},
        {"$PK1 $C1", "lodash gcc -c x.c"},
        {"$P9", "$P9"},
        {"$", "$"},
        {"cost: 5$", "cost: 5$"},
        {"${P1}", "${P1}"},
        {"$$P1", "$/a/b"},
        {"$P1$PK1", "/a/blodash"},
        {"$P1\xC3\xA9", "$P1\xC3\xA9"},             // followed by a non-ASCII letter
        {"$P1\xE2\x80\x94x", "/a/b\xE2\x80\x94x"},  // followed by a dash
        {"$P2", "/home/user/project/src/deep.c"},   // three levels, three passes
        {"no placeholder", "no placeholder"},
    };
    const Dictionary dict = sample_dictionary();
    for (const auto& c : cases) EXPECT_EQ(expand_tokens(dict, c.text), c.expected) << c.text;
}

// Values are expanded once and copied, except where a placeholder directly
// follows '$' or an identifier character: there neighbouring texts can join
// into new placeholders between passes, and the passes decide.
TEST(DictionaryExpansion, JoinedPiecesExpandAsThePassesDo) {
    Dictionary dict;
    dict.macros.insert_or_assign("$M1", "$M5");
    dict.macros.insert_or_assign("$M3", "abc");
    dict.macros.insert_or_assign("$M5", "x");
    dict.macros.insert_or_assign("$M6", "M3");
    dict.macros.insert_or_assign("$M7", "y$");
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"$M1$M3", "$M5abc"},                   // "$M5" and "abc" join into one unknown placeholder
        {"$M1 $M3", "x abc"}, {"$$M6", "abc"},  // "$" and "M3" join into "$M3"
        {"$M7$M6", "yabc"},   {"a$M1 b$M1", "ax bx"},
    };
    for (const auto& c : cases) EXPECT_EQ(expand_tokens(dict, c.text), c.expected) << c.text;
}

// The passes as they read: each copies the text, putting every placeholder's
// value in its place, until a pass replaces nothing, the text holds no '$',
// or `passes` have run. `changed` tells whether the text would change again;
// a text that grows past a mebibyte is given up (none).
std::optional<std::string> expanded_pass_by_pass(const Dictionary& dict, std::string text, int passes, bool& changed) {
    const auto pass = [&](std::string& next) {
        bool replaced = false;
        for (std::size_t pos = 0; pos < text.size();) {
            if (text[pos] != '$') {
                next += text[pos++];
                continue;
            }
            const std::size_t end = placeholder_end(text, pos);
            const auto value = lookup_token(dict, std::string_view(text).substr(pos, end - pos));
            next += value ? *value : text.substr(pos, end - pos);
            replaced = replaced || value;
            pos = end;
        }
        return replaced;
    };
    for (int i = 0; i < passes && text.find('$') != std::string::npos; ++i) {
        std::string next;
        if (!pass(next)) break;
        if (next.size() > (std::size_t{1} << 20)) return std::nullopt;
        text = std::move(next);
    }
    std::string unused;
    changed = pass(unused);
    return text;
}

// Values made of names, parts of names and what lies around them, so that
// pieces meet in every way: side by side, joined into new names, split by
// blanks, values empty or all letters, names past ASCII. Whatever road the
// expansion takes (built whole, or read a piece at a time), its text is that
// of the passes; a call that follows chains to their end gives the text of
// as many passes as it follows, or refuses one that still changes.
TEST(DictionaryExpansion, EveryRoadGivesTheTextOfThePasses) {
    const std::vector<std::string> pieces = {"$M1", "$M2", "$M3", "$M4", "$M5", "$M", "$",       "1",
                                             "2",   "3",   "a",   "_",   " ",   "-",  "\xC3\xA9"};
    std::mt19937 random(7);
    const auto some_pieces = [&](int most) {
        std::string text;
        for (int n = static_cast<int>(random() % (most + 1)); n > 0; --n) text += pieces[random() % pieces.size()];
        return text;
    };
    for (int round = 0; round < 20000; ++round) {
        Dictionary dict;
        for (int k = 1; k <= 5; ++k) dict.macros.insert_or_assign("$M" + std::to_string(k), some_pieces(3));
        const std::string text = some_pieces(5);
        bool changed = false;
        const auto passed = expanded_pass_by_pass(dict, text, 10, changed);
        ASSERT_TRUE(passed);
        EXPECT_EQ(expand_tokens(dict, text), *passed) << text << " round " << round;
        RestoreBudget budget;
        PlaceholderExpander expander(dict, budget);
        const auto expansion = expander.expansion(text, kMaxRestoredBytes);
        ASSERT_TRUE(expansion);
        std::string visited;
        expander.visit_expansion(*expansion, [&](std::string_view piece) { visited += piece; });
        EXPECT_EQ(visited, *passed) << text << " round " << round;

        if (self_naming_placeholder(dict) || run_on_name(dict)) continue;
        const auto followed = expanded_pass_by_pass(dict, text, PlaceholderExpander::kMaxChainDepth, changed);
        if (!followed) continue;
        PlaceholderExpander to_the_end(dict, budget, PlaceholderExpander::Chains::followed_to_their_end);
        std::string out;
        if (changed) {
            EXPECT_THROW(to_the_end.append_expanded(out, text, kMaxRestoredBytes), ExpansionWithoutEnd) << text;
        } else {
            ASSERT_TRUE(to_the_end.append_expanded(out, text, kMaxRestoredBytes)) << text;
            EXPECT_EQ(out, *followed) << text << " round " << round;
        }
    }
}

TEST(DictionaryExpansion, ExpandIfChangedCopiesNothingForUnknownPlaceholders) {
    const Dictionary dict = sample_dictionary();
    EXPECT_EQ(expand_if_changed(dict, "cost $M9 and $P1y"), std::nullopt);
    EXPECT_EQ(expand_if_changed(dict, "no dollar"), std::nullopt);
    EXPECT_EQ(expand_if_changed(dict, "at $P1"), "at /a/b");
}

TEST(DictionaryExpansion, SelfNamingValueStopsAfterTenPasses) {
    const Dictionary dict = sample_dictionary();
    std::string expected = "$M1";
    for (int i = 0; i < 10; ++i) expected = "grow " + expected;
    EXPECT_EQ(expand_tokens(dict, "$M1"), expected);
}

TEST(DictionaryExpansion, GrowthStopsAtTheBound) {
    Dictionary dict;
    dict.macros.insert_or_assign("$M2", "$M3$M3");
    dict.macros.insert_or_assign("$M3", "abcdefgh");
    EXPECT_EQ(expand_tokens_within(dict, "$M2", 16), "abcdefghabcdefgh");
    EXPECT_EQ(expand_tokens_within(dict, "$M2", 15), std::nullopt);

    std::string self_naming;
    for (int i = 0; i < 32; ++i) self_naming += "$M1";
    dict.macros.insert_or_assign("$M1", self_naming);  // 32-fold on every pass
    // Five passes stay within the restore bound, the sixth would pass it:
    // both expansions refuse rather than leave placeholders half-expanded.
    EXPECT_THROW(expand_tokens(dict, "$M1"), RestoreLimitExceeded);
    EXPECT_EQ(expand_tokens_within(dict, "$M1", kMaxRestoredBytes), std::nullopt);
}

TEST(DictionaryExpansion, ATextDenseWithPlaceholdersTakesLittleMoreThanItself) {
    // Millions of three-byte placeholders that stand for nothing: a list of
    // where each stands would take eight times the text.
    Dictionary dict;
    dict.paths.insert_or_assign("$Pa", "");
    std::string text;
    for (int i = 0; i < (1 << 22); ++i) text += "$Pa";
    text += " end";
    const testing::AddressSpaceCap cap(std::size_t{64} << 20);
    EXPECT_EQ(expand(dict, text), " end");
}

TEST(DictionaryExpansion, LookupAndResolve) {
    const Dictionary dict = sample_dictionary();
    EXPECT_EQ(lookup_token(dict, "$P2"), "$D2/deep.c");
    EXPECT_EQ(resolve_token(dict, "$P2"), "/home/user/project/src/deep.c");
    EXPECT_EQ(resolve_token(dict, "$PK1"), "lodash");
    for (const std::string text : {"", "$", "P1", "$P1/x", "$X1", "$P3"}) {
        EXPECT_EQ(lookup_token(dict, text), std::nullopt) << text;
        EXPECT_EQ(resolve_token(dict, text), std::nullopt) << text;
    }
    EXPECT_EQ(expand(dict, "plain text"), "plain text");
    EXPECT_EQ(expand(dict, "at $P1"), "at /a/b");
}

}  // namespace
}  // namespace zantibrel
