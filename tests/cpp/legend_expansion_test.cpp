/*
 * Tests writing a path legend's values back into a text. The rule is to replace entry by entry in
 * a fixed order, and a faster single pass must give the same text or decline and leave its input
 * alone. Named cases fix the expected text and whether the pass may answer, and random texts
 * compare the two ways further. The last test runs the whole legend rewrite under a stop check,
 * counting its questions first and then stopping it halfway.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/utils/thread_stop_check.hpp"
#include "core/path_optimizer/legend_expansion.hpp"
#include "core/path_optimizer/legend_order.hpp"
#include "core/path_optimizer/path_legend_rewrite.hpp"
#include "counting_stop.hpp"

namespace zantibrel {
namespace {

using testing::CountingStop;

std::vector<LegendEntry> in_replace_order(std::vector<LegendEntry> legend) {
    // The sort must be stable: two entries of one placeholder compare equal, and the one listed
    // first has to stay first because its value is the one that counts.
    std::stable_sort(legend.begin(), legend.end(), [](const LegendEntry& a, const LegendEntry& b) {
        return placeholder_replace_order(a.placeholder, b.placeholder);
    });
    return legend;
}

std::string legend_line(const std::vector<LegendEntry>& legend) {
    std::string line;
    for (const LegendEntry& entry : legend) line += entry.placeholder + "=" + entry.value + "; ";
    return line;
}

// Each case: the text the rule gives, and whether one pass may give it.
TEST(LegendExpansion, OnePassGivesTheTextOfReplacingEntryByEntryOrDeclines) {
    struct Case {
        const char* name;
        std::string body;
        std::vector<LegendEntry> legend;
        std::string expected;
        bool in_one_pass;
    };
    // The order decides the result. "$P3 x" becomes "$P2/c x", then "$P1/b/c x", then "/a/b/c x",
    // as each value names a placeholder whose turn is still to come. With "$P1" standing for
    // "$P2/a", the "$P2" it brings in stays, because that entry has already had its turn.
    const Case cases[] = {
        {"values holding later placeholders",
         "$P3 x",
         {{"$P1", "/a"}, {"$P3", "$P2/c"}, {"$P2", "$P1/b"}},
         "/a/b/c x",
         true},
        {"a value naming an earlier entry keeps it", "$P1 $P2", {{"$P1", "$P2/a"}, {"$P2", "/b"}}, "$P2/a /b", true},
        {"a value naming itself", "$P1", {{"$P1", "$P1/x"}}, "$P1/x", true},
        {"longer placeholders first", "$P12 $P1", {{"$P1", "one"}, {"$P12", "two"}}, "two one", true},
        {"equal lengths, larger number first",
         "$P9",
         {{"$P9", "$P5/x"}, {"$P5", "$P7/y"}, {"$P7", "/z"}},
         "$P7/y/x",
         true},
        {"placeholders inside words stay", "x$P1y $P1-z $P1_ $P1.", {{"$P1", "/a"}}, "x$P1y $P1-z $P1_ /a.", true},
        {"first of two entries of one placeholder",
         "$P07 $P7",
         {{"$P7", "/a"}, {"$P07", "/b"}, {"$P7", "/c"}},
         "/b /a",
         true},
        {"adjacent placeholders, the later value opens a path", "$P1$P2", {{"$P1", "/a"}, {"$P2", "/b"}}, "/a/b", true},
        {"no placeholder of the legend in the text", "$P4 $P x", {{"$P1", "/a"}}, "$P4 $P x", true},
        // The later placeholder goes first and its value runs on from "$P1".
        {"adjacent placeholders, the later value continues the earlier",
         "$P1$P2",
         {{"$P1", "/a"}, {"$P2", "7"}},
         "$P17",
         false},
        {"a value that continues the earlier placeholder only once written out",
         "$P1$P3",
         {{"$P1", "/a"}, {"$P3", "$P2"}, {"$P2", "x"}},
         "$P1x",
         false},
        {"a '$' and a value opening with P make a placeholder",
         "$$P1 x",
         {{"$P1", "P0"}, {"$P0", "/z"}},
         "/z x",
         false},
        {"a \"$P\" and a value opening with a digit make a placeholder",
         "$P$P2 x",
         {{"$P2", "1"}, {"$P1", "/one"}},
         "/one x",
         false},
        {"a placeholder that is no number", "$Pa/x $P1", {{"$Pa", "/A"}, {"$P1", "/one"}}, "/A/x /one", false},
    };
    for (const Case& c : cases) {
        // This call gets the legend as listed and must find the order itself, while the two
        // functions below expect entries already sorted.
        EXPECT_EQ(expand_legend(c.body, c.legend), c.expected) << c.name;
        const std::vector<LegendEntry> ordered = in_replace_order(c.legend);
        EXPECT_EQ(expand_legend_entry_by_entry(c.body, ordered), c.expected) << c.name;
        std::string text = c.body;
        EXPECT_EQ(expand_legend_in_one_pass(text, ordered), c.in_one_pass) << c.name;
        // The pass works on the string in place, so after declining it must leave the body
        // untouched for the slower way to start from.
        EXPECT_EQ(text, c.in_one_pass ? c.expected : c.body) << c.name;
    }
}

// Texts and legends made of pieces that meet in every way a placeholder,
// a '$', a "$P" and a digit can: wherever one pass answers, it gives the
// rule's text, and it answers for most of them.
TEST(LegendExpansion, OnePassAgreesWithTheRuleOnTextsMadeOfTrickyPieces) {
    // Joined at random, these pieces form new placeholders across their seams: "$P" before "1"
    // reads as "$P1", and "$P1" before "1" as "$P11", which is no longer the entry "$P1".
    const std::vector<std::string> pieces = {"$P1", "$P2", "$P3", "$P12", "$P0", "$P01", "$",   "$P",
                                             "P",   "1",   "/",   "a",    "-",   " ",    "$P2/"};
    const std::vector<std::string> placeholders = {"$P0", "$P1", "$P2", "$P3", "$P12", "$P01"};
    std::mt19937 random(7);
    const auto pick = [&](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    const auto made_of_pieces = [&](int most) {
        std::string text;
        for (int n = std::uniform_int_distribution<int>(1, most)(random); n > 0; --n) text += pick(pieces);
        return text;
    };
    int answered = 0;
    int answered_changed = 0;
    constexpr int kCases = 20000;
    for (int i = 0; i < kCases; ++i) {
        const std::string body = made_of_pieces(12);
        std::vector<LegendEntry> legend;
        for (int n = std::uniform_int_distribution<int>(1, 5)(random); n > 0; --n) {
            // Placeholders are drawn with repetition, so one legend may list the same placeholder
            // twice with different values.
            legend.push_back(LegendEntry{pick(placeholders), made_of_pieces(4)});
        }
        const std::vector<LegendEntry> ordered = in_replace_order(legend);
        const std::string by_entry = expand_legend_entry_by_entry(body, ordered);
        std::string text = body;
        if (!expand_legend_in_one_pass(text, ordered)) {
            ASSERT_EQ(text, body);
            continue;
        }
        // These counts keep the test from passing emptily: a pass that declined every case, or
        // answered only where nothing changes, would agree with the rule throughout. More than
        // 10000 of the 20000 cases must be answered, and more than 5000 of them must change the
        // body.
        ++answered;
        if (by_entry != body) ++answered_changed;
        ASSERT_EQ(text, by_entry) << "case " << i << ": " << body << " under " << legend_line(ordered);
    }
    EXPECT_GT(answered, kCases / 2);
    EXPECT_GT(answered_changed, kCases / 4);
}

// Twelve thousand path lines under a legend of as many entries: writing
// the legend out, grouping the paths and folding entries ask the stop check
// as they go, and a stop wanted midway ends the rewrite.
TEST(LegendExpansion, ALongRewriteAsksTheStopCheckAndStopsWhereAsked) {
    std::string text;
    std::string legend = "paths: ";
    for (int i = 1; i <= 12000; ++i) {
        const std::string placeholder = "$P" + std::to_string(i);
        text += placeholder + ":3:5: warning: unused\n";
        // The integer division gives neighbouring entries the same path: $P4 to $P7 all stand for
        // src/dir1/f.c, so there are repeated values to fold as well as many different
        // directories.
        legend += (i > 1 ? "; " : "") + placeholder + "=src/dir" + std::to_string(i / 4) + "/f.c";
    }
    text += legend + "\n";
    // Taken before this test installs a stop check, to show that being asked along the way does
    // not change the result.
    const std::string expected = optimize_path_legend(text, PathOptimizerConfig{});
    CountingStop never(0);
    {
        const ScopedStopCheck asked(&never);
        EXPECT_EQ(optimize_path_legend(text, PathOptimizerConfig{}), expected);
    }
    // The inner block has ended the first check's scope by now, and its count remains readable.
    // Requiring more than four questions makes half of them at least two, so the stop below falls
    // after the work has begun and before it is done.
    EXPECT_GT(never.questions(), 4);
    CountingStop stop(never.questions() / 2);
    const ScopedStopCheck asked(&stop);
    // The rewrite ends by an exception and returns no partly rewritten text.
    EXPECT_THROW(static_cast<void>(optimize_path_legend(text, PathOptimizerConfig{})), CallStopped);
}

}  // namespace
}  // namespace zantibrel
