/*
 * Checks how dispatch outcomes are tallied and how the durations in those tallies add up. The
 * outcome helper builds a plugin output, with or without tier labels; the first test records each
 * one twice in a fresh DispatchStats and reads back the counts, times and events kept for its
 * handler. The second test takes Duration alone through its carry, a negative input and the limit
 * of its seconds.
 */
#include "core/plugin_dispatcher/dispatch_stats.hpp"

#include <gtest/gtest.h>

#include "core/plugin_dispatcher/parse_tier.hpp"
#include "core/plugin_dispatcher/plugin_dispatcher.hpp"
#include "base/utils/fatal_error.hpp"

namespace zantibrel {
namespace {

using namespace std::chrono_literals;

// Without a tier the output skips record_dispatch_outcome and carries no labels, so the reason is
// ignored.
PluginOutput outcome(std::optional<std::string_view> plugin, std::optional<ParseTier> tier, std::string_view reason) {
    PluginOutput out;
    out.plugin_name = plugin;
    return tier ? record_dispatch_outcome(std::move(out), *tier, reason) : out;
}

TEST(DispatchStats, CountsEachOutcomeUnderItsHandler) {
    struct Case {
        PluginOutput output;
        std::uint64_t plugin_successes;  // entries counted for "gcc_log"
        std::string handler;
        // How much one record adds to not_full_counts; 0 means that the map must stay empty.
        std::uint64_t not_full;
        std::optional<std::string> event_message;
    };
    // Events do not follow the tier alone: "plugin_failed" gives one even at tier full, while the
    // keyword skip gives none at tier passthrough. An output without labels counts as not full but
    // leaves no event either.
    const Case cases[] = {
        {outcome("gcc_log", ParseTier::Full, "plugin_match"), 1, "gcc_log", 0, std::nullopt},
        {outcome(std::nullopt, ParseTier::Passthrough, "quick_skip_no_keyword"), 0, "dispatcher_passthrough", 1,
         std::nullopt},
        {outcome("gcc_log", ParseTier::Full, "plugin_failed"), 1, "gcc_log", 0,
         "parse_tier=full, parse_reason=plugin_failed"},
        {outcome(std::nullopt, ParseTier::Degraded, "plugin_failed"), 0, "dispatcher_passthrough", 1,
         "parse_tier=degraded, parse_reason=plugin_failed"},
        {outcome("gcc_log", ParseTier::Degraded, "odd"), 1, "gcc_log", 1, "parse_tier=degraded, parse_reason=odd"},
        {outcome("gcc_log", std::nullopt, ""), 1, "gcc_log", 1, std::nullopt},  // no labels: tier "unknown"
    };
    for (const auto& c : cases) {
        DispatchStats stats;
        stats.record(c.output, 1500ms, 1, 42);
        stats.record(c.output, 700ms, 1, 43);
        const std::string context = c.handler + " " + c.event_message.value_or("");

        EXPECT_EQ(stats.plugin_successes.size(), c.plugin_successes) << context;
        ASSERT_EQ(stats.outcomes_by_handler.size(), 1u) << context;
        const TimedCount& handled = stats.outcomes_by_handler.at(c.handler);
        EXPECT_EQ(handled.count, 2u) << context;
        // 1500 ms + 700 ms = 2200 ms, held as 2 s and 200,000,000 ns, so the sum has to carry into
        // the seconds.
        EXPECT_EQ(handled.total, (Duration{2, 200'000'000})) << context;
        if (c.plugin_successes != 0) {
            EXPECT_EQ(stats.plugin_successes.at("gcc_log").count, 2u) << context;
        }

        if (c.not_full == 0) {
            EXPECT_TRUE(stats.not_full_counts.empty()) << context;
        } else {
            EXPECT_EQ(stats.not_full_counts, (std::map<std::string, std::uint64_t, std::less<>>{{c.handler, 2}}))
                << context;
        }

        if (!c.event_message) {
            EXPECT_TRUE(stats.events.empty()) << context;
            // The checks below read events[1], which does not exist for these rows.
            continue;
        }
        ASSERT_EQ(stats.events.size(), 2u) << context;
        // Each record leaves an event of its own: the second one keeps slice 43 and a count of 1
        // and is not merged with the first.
        const DispatchEvent& second = stats.events[1];
        EXPECT_EQ(second.name, "dispatcher_degraded");
        EXPECT_EQ(second.message, *c.event_message);
        EXPECT_EQ(second.plugin_name, c.output.plugin_name ? std::optional<std::string>("gcc_log") : std::nullopt);
        EXPECT_EQ(second.count, 1u);
        EXPECT_EQ(second.slice_id, 43u);
    }
}

TEST(Duration, AddsExactlyAndRefusesOverflow) {
    Duration total = Duration::from(999'999'999ns);
    // The nanosecond parts, 999,999,999 and 1, make exactly one second, which must carry and leave
    // 0 ns: 0 + 2 + 1 = 3 s.
    total += Duration::from(2'000'000'001ns);
    EXPECT_EQ(total, (Duration{3, 0}));
    EXPECT_EQ(Duration::from(-5ns), Duration{});

    Duration near_limit{std::numeric_limits<std::uint64_t>::max(), 600'000'000};
    // 600,000,000 + 300,000,000 ns stays under a second, so nothing carries and the sum still fits
    // although the seconds are at their maximum.
    near_limit += Duration{0, 300'000'000};
    EXPECT_EQ(near_limit, (Duration{std::numeric_limits<std::uint64_t>::max(), 900'000'000}));
    try {
        // These 100,000,000 ns complete a second, and the carry has no room left in the seconds.
        near_limit += Duration{0, 100'000'000};
        FAIL() << "no overflow reported";
    } catch (const FatalError& error) {
        EXPECT_STREQ(error.what(), "overflow when adding durations");
    }
}

}  // namespace
}  // namespace zantibrel
