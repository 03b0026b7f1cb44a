/*
 * Checks that text no plugin claims survives compression line by line. The first tests cover the
 * pipeline's record of slice outcomes, which exists only after keep_slice_outcomes has been
 * called. The next one tests the checker, fuzz::find_unclaimed_lines, on hand-made outcomes, so
 * that the last two can rely on it through compress_round_trip. Those run awkward texts and then
 * all samples, with both_roads supplying the sequential and the parallel configuration.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "compress_check.hpp"
#include "core/compression_pipeline/compression_pipeline.hpp"
#include "core/compression_pipeline/pipeline_config.hpp"
#include "plugins/registry.hpp"
#include "sample_files.hpp"
#include "unclaimed_lines.hpp"

namespace zantibrel {
namespace {

// The two roads a compress call can take; the parallel one lowered so that
// every input takes it, cut into as many chunks as it allows.
struct Road {
    // Shown in failure messages, to tell which road broke.
    const char* name;
    PipelineConfig config;
};

std::vector<Road> both_roads() {
    PipelineConfig parallel = PipelineConfig::defaults();
    parallel.parallel_threshold = 1;
    parallel.min_chunk_bytes = 1;
    return {{"sequential", PipelineConfig::defaults()}, {"parallel", parallel}};
}

// The plugin list is moved into the pipeline, so callers make a new one for each pipeline they
// build.
CompressionPipeline pipeline_of(const PipelineConfig& config, PluginList plugins) {
    return CompressionPipeline(config, std::move(plugins), PipelineMetrics(MetricsSettings{}));
}

// The non-empty lines of the unclaimed slices, in order.
std::vector<std::string> unclaimed_lines(const SliceOutcomes& outcomes) {
    std::vector<std::string> lines;
    // Dereferences the optional without a check; callers must first assert that it holds a value.
    for (const SliceOutcome& outcome : *outcomes) {
        // A plugin may rewrite what it claims, so only unclaimed text can be compared line for
        // line.
        if (outcome.claimed()) continue;
        for (std::string_view line : fuzz::lines_between_line_feeds(outcome.text)) {
            // Blank lines are left out because they mostly separate slices; the result then does
            // not hang on where a road makes its cuts.
            if (!line.empty()) lines.emplace_back(line);
        }
    }
    return lines;
}

TEST(SliceOutcomes, AreKeptOnlyWhenAskedFor) {
    CompressionPipeline pipeline = pipeline_of(PipelineConfig::defaults(), PluginList{});
    // The call has to succeed first, or the absent outcomes could simply be the mark of a failed
    // compress.
    ASSERT_TRUE(pipeline.compress("one line\n").ok());
    EXPECT_FALSE(pipeline.slice_outcomes().has_value());
}

TEST(SliceOutcomes, HoldEveryUnclaimedSliceInInputOrderOnBothRoads) {
    // Without plugins nothing is claimed: every line the slicer hands on is
    // an unclaimed slice's line, and so is a repeat the parallel road sends
    // as a reference. The second call's list replaces the first.
    const std::string input =
        "alpha one\r\nalpha two\n\nbeta three\n\n\ngamma four  \nrepeated line here\nrepeated line here\n";
    // The carriage returns of the alpha lines are gone, but the two spaces after "gamma four"
    // stay, and the repeated line is listed twice.
    const std::vector<std::string> expected = {"alpha one",    "alpha two",          "beta three",
                                               "gamma four  ", "repeated line here", "repeated line here"};
    for (const Road& road : both_roads()) {
        CompressionPipeline pipeline = pipeline_of(road.config, PluginList{});
        // Asked for once, ahead of the calls; the request still holds for the second compress.
        pipeline.keep_slice_outcomes();
        ASSERT_TRUE(pipeline.compress("earlier call\n").ok());
        ASSERT_TRUE(pipeline.compress(input).ok());
        ASSERT_TRUE(pipeline.slice_outcomes().has_value());
        EXPECT_EQ(unclaimed_lines(pipeline.slice_outcomes()), expected) << road.name;
    }
}

TEST(SliceOutcomes, NameThePluginThatClaimedASlice) {
    const std::string traceback =
        "Traceback (most recent call last):\n"
        "  File \"/srv/app/main.py\", line 12, in <module>\n"
        "    main()\n"
        "  File \"/srv/app/main.py\", line 8, in main\n"
        "    raise ValueError(\"bad value\")\n"
        "ValueError: bad value\n";
    for (const Road& road : both_roads()) {
        CompressionPipeline pipeline = pipeline_of(road.config, builtin_plugins());
        pipeline.keep_slice_outcomes();
        ASSERT_TRUE(pipeline.compress(traceback).ok());
        const std::vector<SliceOutcome>& outcomes = *pipeline.slice_outcomes();
        // Stops the test here on an empty list, as front() below would be undefined.
        ASSERT_FALSE(outcomes.empty()) << road.name;
        EXPECT_TRUE(outcomes.front().claimed()) << road.name;
        // Only the first slice is looked at, and only for some name, so the test does not hang on
        // which plugin wins or on how many slices a road makes.
        EXPECT_FALSE(outcomes.front().plugin_name->empty()) << road.name;
    }
}

// The search runs forward through the restored text and stops at the first loss. For "a one", "b
// two" against "b two\na one", the first line is found in second place, nothing follows it, and so
// "b two" is lost with one found. In the missing-line row "c three" is present, yet the count
// stays at one.
TEST(UnclaimedLines, AreFoundOnlyWholeAndInOrder) {
    // An outcome without a plugin name is an unclaimed one; the name used in the claimed helper
    // has no meaning of its own.
    const auto unclaimed = [](std::string text) { return SliceOutcome{std::move(text), std::nullopt}; };
    const auto claimed = [](std::string text) { return SliceOutcome{std::move(text), "some_plugin"}; };
    struct Case {
        const char* name;
        std::vector<SliceOutcome> outcomes;
        std::string restored;
        // The first unclaimed line that could not be found, in its original form with any carriage
        // returns; nullopt when all came back.
        std::optional<std::string> lost;
        // Lines matched up to the first loss, not counting claimed or empty ones.
        std::size_t found;
        // Final carriage returns a line may lose: one per line-ending restore.
        std::size_t droppable_carriage_returns = 1;
    };
    const Case cases[] = {
        {"every line back among others",
         {unclaimed("a one\nb two"), claimed("gone"), unclaimed("c three")},
         "a one\nb two\nsummary\nc three\n",
         std::nullopt,
         3},
        {"a line missing", {unclaimed("a one\nb two"), unclaimed("c three")}, "a one\nc three", "b two", 1},
        {"lines out of order", {unclaimed("a one"), unclaimed("b two")}, "b two\na one", "b two", 1},
        {"part of a longer line is not the line", {unclaimed("error: x")}, "error: x and more", "error: x", 0},
        {"a rewritten character", {unclaimed("cost $S|3 here")}, "cost     here", "cost $S|3 here", 0},
        {"the line-ending restore may drop one final carriage return",
         {unclaimed("tail\r")},
         "tail\n",
         std::nullopt,
         1},
        {"no more than one", {unclaimed("tail\r\r")}, "tail\n", "tail\r\r", 0},
        {"one for each line-ending restore", {unclaimed("tail\r\r\r")}, "tail\r\n", std::nullopt, 1, 2},
        {"no more than one for each", {unclaimed("tail\r\r\r")}, "tail\n", "tail\r\r\r", 0, 2},
        {"none without a line-ending restore", {unclaimed("tail\r")}, "tail\n", "tail\r", 0, 0},
        {"a carriage return inside a line stays", {unclaimed("a\rb")}, "ab\n", "a\rb", 0},
        {"a claimed slice's lines are not asked for", {claimed("a one\nb two")}, "", std::nullopt, 0},
        {"empty lines carry nothing to find", {unclaimed("\n\nx\n")}, "x", std::nullopt, 1},
        {"a line standing twice needs two places", {unclaimed("same"), unclaimed("same")}, "same", "same", 1},
    };
    for (const Case& c : cases) {
        const fuzz::UnclaimedLines result =
            fuzz::find_unclaimed_lines(c.outcomes, c.restored, c.droppable_carriage_returns);
        EXPECT_EQ(result.lost, c.lost) << c.name;
        EXPECT_EQ(result.found, c.found) << c.name;
    }
}

// Text that only looks like a marker or a placeholder, carriage returns
// where compress and the line-ending restores each drop one, repeats and
// blank lines, in text no plugin claims, on both roads.
TEST(UnclaimedLines, ComeBackFromHostileTextOnBothRoads) {
    // Blank lines split several texts into more than one slice. The number after "$S|" in one of
    // them is 2^64, one more than an unsigned 64-bit integer can hold, so a reader that parsed it
    // as an index must cope with overflow. Another text ends in carriage returns with no line feed
    // after them.
    const std::string texts[] = {
        "note $P01 here\n\n/srv/app/a/x.py\n/srv/app/a/y.py\n",
        "note $P1abc here\n\n$M1x and $P1_x\n\n/home/dev/app/main.py\n/home/dev/app/util.py\n",
        "echo $PL\n\ncost $S|3 here\n\nx // [FUZZY_DUP] base=$P1, patch=0:x->y\n",
        "$PY|TB|x\n\n$JST|x\n\n$JCB|x\n\n$ND|EX|x\n\n$XC|B|3|x|y\n\n$JSON|x\n\n$YAML|\n\nlast line\n",
        "$S|18446744073709551616 and $$ and $\n\nthe [Pipeline] tag\n",
        "word one\r\r\nnext line\r\nthird\r\r\r\n",
        "x\nword \r \r\r",
        "mid\rline\nplain \r\r\nplain two\n",
        "+++ new/README.md\t20nk/README8.37 +0000\r\r\r\r\r\n@@ -1 +1 @@\n",
        "repeated line here\r\n\nrepeated line here\r\r\nrepeated line here\n  \n\t\n",
    };
    for (const Road& road : both_roads()) {
        for (const std::string& text : texts) {
            const fuzz::RoundTripReport report = fuzz::compress_round_trip(text, road.config);
            // PrintToString escapes control characters; printed raw, the carriage returns that set
            // these texts apart would be invisible in the message.
            EXPECT_EQ(report.fault, std::nullopt) << road.name << ": " << ::testing::PrintToString(text);
            // Guards against an empty success: if a plugin claimed the whole text, there would be
            // no lines to lose and the check above would prove nothing.
            EXPECT_GT(report.unclaimed_lines_found, 0u) << road.name << ": " << ::testing::PrintToString(text);
        }
    }
}

// Every fixture and real sample, on both roads: the round trip holds and
// every line that no plugin claimed comes back.
TEST(UnclaimedLines, ComeBackFromEveryFixtureOnBothRoads) {
    // Loaded once and used for both roads, so each is measured on the same samples.
    const auto samples = testing::fixture_and_generated_samples();
    for (const Road& road : both_roads()) {
        std::size_t found = 0;
        for (const auto& [path, text] : samples) {
            // Samples may hold bytes that are not valid UTF-8. Repairing them first makes the
            // repaired text the one the round trip has to reproduce.
            const fuzz::RoundTripReport report = fuzz::compress_round_trip(repair_utf8(text), road.config);
            EXPECT_EQ(report.fault, std::nullopt) << road.name << ": " << path;
            found += report.unclaimed_lines_found;
        }
        // Summed over all samples, since a single one may be claimed entirely. The floor makes the
        // test fail if hardly any unclaimed line was ever checked.
        EXPECT_GT(found, 50u) << road.name;
    }
}

}  // namespace
}  // namespace zantibrel
