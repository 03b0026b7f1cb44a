// A line of many copies of a text: what a restore that settles on long lines makes of it, told by a few copies.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary_engine/placeholder_expander.hpp"
#include "core/plugin_interface/restore_description.hpp"
#include "core/rehydration_pipeline/line_of_copies.hpp"
#include "core/rehydration_pipeline/restore_buffer.hpp"
#include "core/rehydration_pipeline/restore_stages.hpp"
#include "core/restore_memo/restore_memo.hpp"
#include "long_lines_settle.hpp"

namespace zantibrel {
namespace {

std::string times(std::string_view text, int count) {
    std::string copies;
    for (int i = 0; i < count; ++i) copies += text;
    return copies;
}

// The line asked about is "h:", 1000 copies of the text and a line feed, while the two answers are
// for three and four copies of it. What the fourth copy adds tells what each further copy would
// add: "[ xyxyxy ]" growing by one "xy" stands for 1000 of them. Where the three-copy answer holds
// a single "xy" after its head, two copies went into the head, so 1000 - 3 + 1 = 998 are left.
TEST(LineOfCopies, WhatTwoAnswersTellOfAnyMoreCopies) {
    const std::string text = "ab|cd|ef|gh|ij|kl|mn|op|qrstuv";
    // The answers below are spelled out for three and four copies, and counts such as 998 follow
    // from that three, so the test stops here if another number settles the text.
    ASSERT_EQ(copies_to_settle(text), 3u);
    const CopiesLine line{"h:", {{text, 1000, "\n"}}};
    struct Case {
        std::string name;
        std::string settled;
        // The answer to the same line with one copy more, four instead of three.
        std::string one_more;
        std::optional<CopiesLine> expected;
    };
    // The cases expecting no value are those where the two answers cannot be carried on to 1000
    // copies: the addition "a\n" would break the line, "h:abab" is shorter than the answer before
    // it, "YY" repeats nothing that stands before it, and "g:" differs in the head, which no extra
    // copy should touch.
    const Case cases[] = {
        {"the same answer: that text, once", "F(ab)\n", "F(ab)\n", CopiesLine{"F(ab)\n"}},
        {"the line as it was", "h:" + times(text, 3) + "\n", "h:" + times(text, 4) + "\n", line},
        {"each copy rewritten, a new head and tail", "[ xyxyxy ]", "[ xyxyxyxy ]",
         CopiesLine{"[ ", {{"xy", 1000, " ]"}}}},
        // The tail opens as a copy does: the longest head is taken.
        {"a tail that opens as a copy", "<aaaa>", "<aaaaa>", CopiesLine{"<a", {{"a", 1000, ">"}}}},
        // The restore took two of the three copies into its head.
        {"copies taken into the head", "[ab|ab]xy\n", "[ab|ab]xyxy\n", CopiesLine{"[ab|ab]", {{"xy", 998, "\n"}}}},
        {"a copy with a line break", times("a\n", 3), times("a\n", 4), std::nullopt},
        {"shorter with one copy more", "h:ababab", "h:abab", std::nullopt},
        {"an addition that is no copy", "h:abXab", "h:abXabYY", std::nullopt},
        {"changed elsewhere too", "h:ababab\n", "g:abababab\n", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string answers[] = {c.settled, c.one_more};
        const auto told = settled_line(line, answers);
        // An assertion that ends the test, because c.expected is dereferenced below whenever
        // settled_line gave a line.
        ASSERT_EQ(told.has_value(), c.expected.has_value()) << c.name;
        if (!told) continue;
        EXPECT_EQ(told->written(), c.expected->written()) << c.name;
        ASSERT_EQ(told->runs.size(), c.expected->runs.size()) << c.name;
        // No expected line here has more than one run, so the first run's count is enough. An
        // answer that is all head, as "F(ab)\n", has no run to look at.
        if (!told->runs.empty()) {
            EXPECT_EQ(told->runs[0].copies, c.expected->runs[0].copies) << c.name;
        }
    }
}

// A line of two runs is asked about one copy more in each in turn, and in
// both at once.
TEST(LineOfCopies, EachRunOfALineIsToldApart) {
    const std::string first = "ab|cd|ef|gh|ij|kl|mn|op|qrstuv";
    const std::string second = "AB|CD|EF|GH|IJ|KL|MN|OP|QRSTUV";
    const CopiesLine line{"h:", {{first, 1000, "-"}, {second, 500, "\n"}}};
    // Two runs make four questions: the line as it settles, one copy more in the first run, one
    // more in the second, and one more in both. The answers in the cases below stand in that
    // order.
    ASSERT_EQ(copies_asked(line).size(), 4u);
    // Writes the line unchanged, with three copies of each run plus the extra ones asked for, so
    // it relies on the second text settling at three copies as the first does.
    const auto as_is = [&](int more_first, int more_second) {
        return "h:" + times(first, 3 + more_first) + "-" + times(second, 3 + more_second) + "\n";
    };
    // The answer of a restore that reduces the whole first run to "F:". A further copy in the
    // first run changes nothing, so in the case using it the four answers come in equal pairs.
    const auto second_kept = [&](int more_second) { return "F:" + times(second, 3 + more_second) + "\n"; };
    struct Case {
        std::string name;
        std::vector<std::string> answers;
        std::optional<CopiesLine> expected;
    };
    // In the case ending in "other\n" the first three answers agree with an unchanged line, and
    // only the question with both runs longer shows that the runs affect each other. Two answers
    // for a line that asks four questions tell nothing either.
    const std::vector<Case> cases = {
        {"both runs as they were", {as_is(0, 0), as_is(1, 0), as_is(0, 1), as_is(1, 1)}, line},
        {"no run's copies make anything", {"F\n", "F\n", "F\n", "F\n"}, CopiesLine{"F\n"}},
        {"the first run's copies make nothing",
         {second_kept(0), second_kept(0), second_kept(1), second_kept(1)},
         CopiesLine{"F:", {{second, 500, "\n"}}}},
        {"one more in both at once otherwise", {as_is(0, 0), as_is(1, 0), as_is(0, 1), "other\n"}, std::nullopt},
        {"too few answers", {as_is(0, 0), as_is(1, 0)}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto told = settled_line(line, c.answers);
        ASSERT_EQ(told.has_value(), c.expected.has_value()) << c.name;
        if (!told) continue;
        EXPECT_EQ(told->written(), c.expected->written()) << c.name;
    }
}

// The rehydration's own stages after the plugins' restores state that they
// settle on long lines: they are held to it as the plugins' restores are.
TEST(LineOfCopies, ThePipelineMarkersAndNearDuplicatesSettleOnLongLines) {
    Dictionary dict;
    dict.paths.insert_or_assign("$P1", "/a/b c");
    dict.macros.insert_or_assign("$M1", "one two three");
    using Stage = std::function<std::optional<std::string>(PlaceholderExpander&, std::string)>;
    // Wraps a stage as a function from text to text. Buffers, memo, budget and expander are made
    // anew for every call, so the answer for a long line cannot lean on what a shorter one left
    // behind. The stage is captured by value but the dictionary by reference, so the function must
    // not outlive dict.
    const auto restored_by = [&](const Stage& stage) {
        return [&dict, stage](const std::string& text) {
            const RestoreBufferScope buffers;
            const RestoreMemoScope memo;
            RestoreBudget budget;
            PlaceholderExpander expander(dict, budget, PlaceholderExpander::Chains::followed_to_their_end);
            const ExpansionScope scope(expander);
            // A refusal becomes a text of its own, so it is compared between few and many copies
            // like any other answer.
            return stage(expander, text).value_or("<refused>");
        };
    };
    const Stage pipeline_markers = [](PlaceholderExpander& expander, std::string text) -> std::optional<std::string> {
        auto restored = restore_pipeline_markers(expander, std::move(text));
        if (!restored) return std::nullopt;
        return std::move(restored).value();
    };
    // Unlike the stage above, this one yields a result with more than the text in it, and only its
    // text is compared.
    const Stage near_duplicates = [](PlaceholderExpander& expander, std::string text) -> std::optional<std::string> {
        auto restored = rebuild_fuzzy_duplicates(expander, std::move(text));
        if (!restored) return std::nullopt;
        return std::move(restored).value().text;
    };
    const std::string marker = "// [FUZZY_DUP] ";
    // Only $P1 and $M1 are put into the dictionary; $PL, $FL and $PLx are not. The patches fit the
    // words of $M1, "one two three", counted from zero: 1:two->2 names its second word.
    const testing::LinesOfCopies lines{{"$PL", "$PL ", "$FL|$P1 ", "$P1", "x$M1", marker + "base=$M1, patch=1:two->2",
                                        marker + "base=$M1", ", patch=0:one->1", " base=$P1", "a, ", "$PLx"},
                                       {"", marker, marker + "base=$M1, ", "$PL ", "x"},
                                       {"", "\n", "\r\n", ", patch=2:three->3\n", ", base=$P1\n"}};
    for (const Stage& stage : {pipeline_markers, near_duplicates}) {
        testing::expect_long_lines_settle(restored_by(stage), lines);
    }
}

}  // namespace
}  // namespace zantibrel
