#include "core/line_runs/line_runs.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zantibrel {
namespace {

std::string times(std::string_view lines, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += lines;
    return out;
}

// Lines "1" to "count", each with its line feed.
std::string numbered_lines(std::size_t count) {
    std::string out;
    for (std::size_t i = 1; i <= count; ++i) out += std::to_string(i) + "\n";
    return out;
}

// Looking ahead from a place finds the first run among the lines that
// follow it: where its copies begin, its lines and how many copies follow
// them, read from its first copy; a line whose copy would not end as it
// does is no run.
TEST(LineRuns, ARunAheadIsFoundAmongTheLinesThatFollow) {
    struct Case {
        std::string text;
        std::size_t from;
        std::optional<std::size_t> start;
        std::string lines;
        std::uint64_t copies;
    };
    const std::string block = "$A|x\n$B|y\r\nplain\n";
    const std::vector<Case> cases = {
        {"", 0, std::nullopt, "", 0},
        {"a\nb\nc\nd\n", 0, std::nullopt, "", 0},
        {"a\na\na\n", 0, 2, "a\n", 2},
        // From inside a line: the lines from the next line start on.
        {"xa\na\na\na\n", 1, 5, "a\n", 2},
        {"head\n" + times(block, 4) + "tail", 0, 5 + block.size(), block, 3},
        // A copy cut short is no copy.
        {times(block, 3) + "$A|x\n$B", 0, block.size(), block, 2},
        {"ab\nab", 0, std::nullopt, "", 0},
        // A block of as many lines as are remembered is found; one of more
        // is not.
        {times(numbered_lines(LineRuns::kLinesRemembered), 3), 0, numbered_lines(LineRuns::kLinesRemembered).size(),
         numbered_lines(LineRuns::kLinesRemembered), 2},
        {times(numbered_lines(LineRuns::kLinesRemembered + 1), 3), 0, std::nullopt, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text) + " from " + std::to_string(c.from));
        const std::optional<RunAhead> ahead = run_ahead(c.text, c.from);
        ASSERT_EQ(ahead.has_value(), c.start.has_value());
        if (!ahead) continue;
        EXPECT_EQ(ahead->start, *c.start);
        EXPECT_EQ(ahead->run.lines, c.lines);
        // The run's own first copy, never an earlier one that a restore
        // writing in place of the text may have written over.
        EXPECT_EQ(ahead->run.lines.data(), c.text.data() + *c.start);
        EXPECT_EQ(ahead->run.copies, c.copies);
        EXPECT_EQ(ahead->run.end, *c.start + c.copies * c.lines.size());
    }
}

// A search reads the text up to the run ahead; once the run is taken, the
// next search looks ahead again from its end, so runs that follow one
// another are each found. Where less than a look's stretch is left, the
// search reads the rest.
TEST(LineRuns, RunsAheadBoundTheSearchesBeforeEachRun) {
    const std::string text =
        "x\n" + times("a\n", 5) + "y\n" + times("b\nc\n", 4) + "z\n" + std::string(kLookAheadBytes, 'e') + "\n";
    const std::string short_text = times("a\n", 1000);
    RunsAhead short_runs(short_text);
    EXPECT_EQ(short_runs.searched(0), short_text);
    EXPECT_FALSE(short_runs.take());
    RunsAhead runs(text);
    EXPECT_EQ(runs.searched(0), "x\na\n");
    const std::optional<RunAhead> first = runs.take();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->run.end, 12u);
    EXPECT_EQ(runs.searched(first->run.end), text.substr(0, 18));
    const std::optional<RunAhead> second = runs.take();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->run.lines, "b\nc\n");
    EXPECT_EQ(second->run.copies, 3u);
    EXPECT_EQ(runs.searched(second->run.end), text);
    EXPECT_FALSE(runs.take());
}

}  // namespace
}  // namespace zantibrel
