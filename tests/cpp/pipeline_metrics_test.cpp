/*
 * Drives PipelineMetrics through stage timers, a bounded event list, named statistics and input
 * totals, and checks which settings silence which of them. Time comes from a clock the tests set
 * by hand, so durations are compared exactly. The last test fills a DispatchStats with plugin
 * outcomes and hands it to report_dispatch_stats, which turns them into entries and events of the
 * same metrics object.
 */
#include "core/observability/pipeline_metrics.hpp"
#include "core/plugin_dispatcher/report_dispatch_stats.hpp"
#include "base/utils/fatal_error.hpp"

#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zantibrel {
namespace {

using namespace std::chrono_literals;

// A clock the test moves by hand.
struct FakeClock {
    PipelineMetrics::Clock::time_point now{};
    PipelineMetrics::ClockReading reading() {
        // The returned function reads this object by pointer, so the clock must outlive the
        // metrics that use it and must not move. The tests declare the clock first, so it is
        // destroyed last.
        return [this] { return now; };
    }
};

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

TEST(PipelineMetrics, StagesTimeOnlyTheirLastStartAndOnlyKnownNames) {
    FakeClock clock;
    PipelineMetrics metrics(MetricsSettings{}, clock.reading());
    metrics.stop_stage("plugin_dispatcher");  // never started: nothing happens
    metrics.start_stage("plugin_dispatcher");
    clock.now += 700ms;
    // The 700 ms before this restart are dropped. The stage counts 600 ms from here and 700 ms
    // from its later run, 1.3 s in all; keeping the first start would give 2 s.
    metrics.start_stage("plugin_dispatcher");  // restarts the stage
    clock.now += 600ms;
    metrics.stop_stage("plugin_dispatcher");
    metrics.stop_stage("plugin_dispatcher");  // already stopped
    metrics.start_stage("plugin_dispatcher");
    clock.now += 700ms;
    metrics.stop_stage("plugin_dispatcher");
    metrics.start_stage("custom_stage");
    clock.now += 5s;
    metrics.stop_stage("custom_stage");

    EXPECT_EQ(metrics.stage_duration("plugin_dispatcher"), (Duration{1, 300'000'000}));
    for (std::string_view stage : kMetricsStages) {
        if (stage != "plugin_dispatcher") {
            // A known stage that never ran reports zero, while an unknown name, or a known one in
            // other letter case, reports no duration at all.
            EXPECT_EQ(metrics.stage_duration(stage), Duration{}) << stage;
        }
    }
    EXPECT_FALSE(metrics.stage_duration("custom_stage"));
    EXPECT_FALSE(metrics.stage_duration("Plugin_Dispatcher"));
}

TEST(PipelineMetrics, EventsKeepTheFirstCapacityOnes) {
    PipelineMetrics metrics(MetricsSettings{});
    // Sends one event more than the default capacity of 100. The event numbered 100 is dropped and
    // number 0 stays, so a full list refuses new events instead of pushing out old ones.
    for (std::uint64_t i = 0; i < 101; ++i) {
        metrics.record_dispatch_event("plugin_dispatcher",
                                      i % 2 ? std::optional<std::string_view>("json") : std::nullopt,
                                      "dispatcher_degraded", "parse_tier=degraded", 1, i);
    }
    ASSERT_EQ(metrics.events().size(), 100u);
    EXPECT_EQ(metrics.events().front().second_value, 0u);
    EXPECT_EQ(metrics.events().back().second_value, 99u);
    EXPECT_EQ(metrics.events()[1].plugin, "json");
    EXPECT_EQ(metrics.events()[0].plugin, std::nullopt);
    EXPECT_EQ(metrics.events()[0].kind, "dispatcher_degraded");
}

TEST(PipelineMetrics, StatsShareOneEntryPerNameAndSaturate) {
    PipelineMetrics metrics(MetricsSettings{});
    // A count of zero records nothing, not even the second of time passed with it, and creates no
    // entry.
    metrics.add_counter("json", 0);
    metrics.add_plugin_timing("json", 0, Duration{1, 0});
    metrics.add_tier_timing("json", 0, Duration{1, 0});
    EXPECT_TRUE(metrics.stats().empty());

    // The two timings add up to 3 uses and 1.1 s, with the extra nanoseconds carried into the
    // seconds. The tier timing and the counter go to separate fields of the same entry.
    metrics.add_plugin_timing("json", 2, Duration{0, 600'000'000});
    metrics.add_plugin_timing("json", 1, Duration{0, 500'000'000});
    metrics.add_tier_timing("json", 4, Duration{3, 0});
    metrics.add_counter("json", 5);
    metrics.add_counter("dispatcher_passthrough", kMax);
    metrics.add_counter("dispatcher_passthrough", 2);
    ASSERT_EQ(metrics.stats().size(), 2u);
    EXPECT_EQ(metrics.stats().at("json"), (StatsEntry{5, 3, Duration{1, 100'000'000}, 4, Duration{3, 0}}));
    EXPECT_EQ(metrics.stats().at("dispatcher_passthrough").counter, kMax);

    // Together with the 3 s already there, this reaches the largest Duration exactly. Counters
    // stop at their maximum, but time does not: one nanosecond more throws FatalError.
    metrics.add_tier_timing("json", 1, Duration{kMax - 3, 999'999'999});
    EXPECT_EQ(metrics.stats().at("json").tier_time, (Duration{kMax, 999'999'999}));
    EXPECT_THROW(metrics.add_tier_timing("json", 1, Duration{0, 1}), FatalError);
}

TEST(PipelineMetrics, SwitchesSilenceTheirOperations) {
    struct Case {
        MetricsSettings settings;
        bool stages, events, stats, totals;
    };
    // The two orders differ. The settings hold the event capacity, the main switch, then stages,
    // statistics and events, whereas the expectations list stages, events, statistics and totals.
    // Totals have no switch of their own, and a capacity of 0 silences events just as their switch
    // does.
    const Case cases[] = {
        {{100, true, true, true, true}, true, true, true, true},
        {{100, false, true, true, true}, false, false, false, false},
        {{100, true, false, true, true}, false, true, true, true},
        {{100, true, true, false, true}, true, true, false, true},
        {{100, true, true, true, false}, true, false, true, true},
        {{0, true, true, true, true}, true, false, true, true},
    };
    for (const auto& c : cases) {
        FakeClock clock;
        PipelineMetrics metrics(c.settings, clock.reading());
        metrics.start_stage("compression_pipeline");
        clock.now += 1s;
        metrics.stop_stage("compression_pipeline");
        metrics.record_dispatch_event("plugin_dispatcher", std::nullopt, "k", "m", 1, 1);
        // The three calls use different names, so three entries show that each kind of call made
        // its own.
        metrics.add_counter("a", 1);
        metrics.add_plugin_timing("b", 1, Duration{1, 0});
        metrics.add_tier_timing("c", 1, Duration{1, 0});
        metrics.set_input_bytes(10);
        metrics.add_lines_read(3);
        // Adding this to the 3 lines already read must stop at the maximum, not wrap round to 2.
        metrics.add_lines_read(kMax);
        metrics.set_output_size_estimate(7);

        // A silenced stage still has a known name, so it reports zero and not an empty result.
        EXPECT_EQ(metrics.stage_duration("compression_pipeline"), (c.stages ? Duration{1, 0} : Duration{}));
        EXPECT_EQ(metrics.events().size(), c.events ? 1u : 0u);
        EXPECT_EQ(metrics.stats().size(), c.stats ? 3u : 0u);
        EXPECT_EQ(metrics.input_bytes(), c.totals ? 10u : 0u);
        EXPECT_EQ(metrics.lines_read(), c.totals ? kMax : 0u);
        EXPECT_EQ(metrics.output_size_estimate(), c.totals ? 7u : 0u);
    }
}

PluginOutput outcome(std::optional<std::string_view> plugin, std::string tier, std::string reason) {
    PluginOutput output;
    output.plugin_name = plugin;
    output.set_metadata("parse_tier", std::move(tier));
    output.set_metadata("parse_reason", std::move(reason));
    return output;
}

TEST(PipelineMetrics, DispatchStatisticsArriveUnderHandlerKeys) {
    DispatchStats stats;
    // The last argument numbers the outcomes 1 to 4 and comes back as an event's second_value,
    // which tells below which outcomes raised events.
    stats.record(outcome("json", "full", "ok"), 2s, 1, 1);
    stats.record(outcome("json", "degraded", "partial"), 1s, 1, 2);
    stats.record(outcome(std::nullopt, "passthrough", "no_candidate"), 500ms, 1, 3);
    stats.record(outcome("yaml", "full", "plugin_failed"), 1s, 1, 4);
    PipelineMetrics metrics(MetricsSettings{});
    report_dispatch_stats(stats, metrics);

    // Both json outcomes count towards time and uses, 2 s + 1 s, but the counter rises only for
    // the degraded one.
    EXPECT_EQ(metrics.stats().at("json"), (StatsEntry{1, 2, Duration{3, 0}, 2, Duration{3, 0}}));
    EXPECT_EQ(metrics.stats().at("yaml"), (StatsEntry{0, 1, Duration{1, 0}, 1, Duration{1, 0}}));
    // An outcome without a plugin goes under this fixed key, with tier time but no plugin time.
    EXPECT_EQ(metrics.stats().at("dispatcher_passthrough"),
              (StatsEntry{1, 0, Duration{}, 1, Duration{0, 500'000'000}}));
    // Only the degraded outcome and the one whose reason is plugin_failed raise events. The
    // passthrough is counted without one, and yaml gets its event although its tier is full.
    ASSERT_EQ(metrics.events().size(), 2u);
    EXPECT_EQ(metrics.events()[0].stage, "plugin_dispatcher");
    EXPECT_EQ(metrics.events()[0].kind, "dispatcher_degraded");
    EXPECT_EQ(metrics.events()[0].message, "parse_tier=degraded, parse_reason=partial");
    EXPECT_EQ(metrics.events()[0].plugin, "json");
    EXPECT_EQ(metrics.events()[0].second_value, 2u);
    EXPECT_EQ(metrics.events()[1].plugin, "yaml");
    EXPECT_EQ(metrics.events()[1].second_value, 4u);
}

}  // namespace
}  // namespace zantibrel
