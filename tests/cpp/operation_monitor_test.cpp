/*
 * Checks the text of the monitoring lines, the environment values that decide when they appear,
 * the reading of available memory, and the sample totals kept per name. Tests of a single decision
 * pass in a lookup function, so they leave the process environment alone; the test that captures
 * standard error sets real variables and unsets them again. The sample totals outlive a single
 * test, so each test records under names of its own and reads them after joining its threads.
 */
#include "core/content_analyzer/content_analyzer.hpp"
#include "core/observability/available_memory.hpp"
#include "core/observability/monitor_samples.hpp"
#include "core/observability/operation_monitor.hpp"

#include <cstdlib>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace zantibrel {
namespace {

// An environment holding one variable, or none.
EnvLookup env_with(const char* name, std::optional<std::string> value) {
    // The lookup owns copies of both strings, because the pointer it returns points into the
    // captured value and is good only while the lookup lives. Null means unset, which keeps a
    // missing variable apart from an empty one.
    return [name = std::string(name), value = std::move(value)](const char* asked) -> const char* {
        return value && asked == name ? value->c_str() : nullptr;
    };
}

TEST(OperationMonitor, LinesHaveTheirFixedShape) {
    EXPECT_EQ(format_start_line("content_analyzer", "new"), "[ZB_MON] event=start scope=content_analyzer action=new");
    // The memory delta is signed, and the fields keep the order they were given in: rule_count
    // stays ahead of enable_rules.
    EXPECT_EQ(format_end_line("content_analyzer", "new", 0, -4096, {{"rule_count", "8"}, {"enable_rules", "true"}}),
              "[ZB_MON] event=end scope=content_analyzer action=new elapsed_ms=0 mem_avail_delta_bytes=-4096 "
              "rule_count=8 enable_rules=true");
    // Without fields the line still ends in the blank before them.
    EXPECT_EQ(format_end_line("text_slicer", "with_dict_manager", 1234, 81920, {}),
              "[ZB_MON] event=end scope=text_slicer action=with_dict_manager elapsed_ms=1234 "
              "mem_avail_delta_bytes=81920 ");
}

TEST(OperationMonitor, VerboseSwitchReadsOneOrTrueInAnyCase) {
    // The value must match as a whole. It is neither trimmed nor read as a number, so "01" and "
    // 1" leave the switch off.
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {std::nullopt, false}, {"1", true},    {"true", true}, {"TRUE", true}, {"True", true},
        {"tRuE", true},        {"yes", false}, {"2", false},   {"01", false},  {" 1", false},
        {"true ", false},      {"", false},    {"on", false},
    };
    for (const auto& [value, verbose] : cases) {
        EXPECT_EQ(monitor_verbose(env_with("ZB_MON_VERBOSE", value)), verbose) << value.value_or("<unset>");
    }
}

TEST(OperationMonitor, MinimumMillisecondsParseOrFallBackTo200) {
    // All 128 bits set make 2^128 - 1, the largest value that parses. The last case is one higher:
    // it falls back to 200 and does not wrap round to 0.
    const unsigned __int128 max128 = ~static_cast<unsigned __int128>(0);
    // One leading plus sign and leading zeros are accepted; blanks on either side, a second sign
    // or a minus give the fallback.
    const std::pair<std::optional<std::string>, unsigned __int128> cases[] = {
        {std::nullopt, 200},
        {"0", 0},
        {"+50", 50},
        {"-1", 200},
        {"abc", 200},
        {"12 ", 200},
        {" 12", 200},
        {"", 200},
        {"+", 200},
        {"++5", 200},
        {"007", 7},
        {"340282366920938463463374607431768211455", max128},
        {"340282366920938463463374607431768211456", 200},
    };
    for (const auto& [value, expected] : cases) {
        // Compared inside EXPECT_TRUE because standard streams have no output operator for 128-bit
        // integers.
        EXPECT_TRUE(monitor_min_ms(env_with("ZB_MON_MIN_MS", value)) == expected) << value.value_or("<unset>");
    }
}

TEST(OperationMonitor, EndLineDueWhenVerboseOrSlow) {
    struct Case {
        const char* name;
        std::optional<std::string> value;
        std::uint64_t elapsed_ms;
        bool due;
    };
    // Each case sets one variable and leaves the other unset. The limit is inclusive: with "+50",
    // 49 ms is too short and 50 ms is due.
    const Case cases[] = {
        {"ZB_MON_MIN_MS", std::nullopt, 199, false},
        {"ZB_MON_MIN_MS", std::nullopt, 200, true},
        {"ZB_MON_MIN_MS", "0", 0, true},
        {"ZB_MON_MIN_MS", "+50", 49, false},
        {"ZB_MON_MIN_MS", "+50", 50, true},
        {"ZB_MON_MIN_MS", "abc", 199, false},
        {"ZB_MON_VERBOSE", "True", 0, true},
        {"ZB_MON_VERBOSE", "yes", 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(end_line_due(c.elapsed_ms, env_with(c.name, c.value)), c.due)
            << c.name << "=" << c.value.value_or("<unset>") << " after " << c.elapsed_ms;
    }
}

TEST(OperationMonitor, AvailableMemoryComesFromMeminfo) {
    // A kB figure is multiplied by 1024, and one without a unit is taken as bytes. A number too
    // large for 64 bits gives no result, but one that overflows only in the multiplication is
    // capped: 18014398509481984 is 2^54, and times 1024 it would be 2^64, one past the maximum.
    const std::pair<std::string, std::optional<std::uint64_t>> cases[] = {
        {"MemTotal:       16000 kB\nMemFree:  10 kB\nMemAvailable:    2048 kB\n", 2048u * 1024},
        {"MemAvailable: 77\n", 77u},
        {"MemTotal: 5 kB\n", std::nullopt},
        {"MemAvailable:\n", std::nullopt},
        {"XMemAvailable: 5 kB\n", std::nullopt},
        {"MemAvailable: 99999999999999999999 kB\n", std::nullopt},
        {"MemAvailable: 18014398509481984 kB\n", std::numeric_limits<std::uint64_t>::max()},
    };
    for (const auto& [text, bytes] : cases) EXPECT_EQ(parse_mem_available(text), bytes) << text;
    // This reads the running machine, so no exact figure can be expected.
    EXPECT_GT(available_memory_bytes(), 0u);
}

// Runs `body` with the two variables set as given and returns what went to
// the standard error stream.
template <class Body>
std::string stderr_of(std::optional<std::string> verbose, std::optional<std::string> min_ms, Body body) {
    // Nullopt removes the variable, so a value inherited from the surrounding environment cannot
    // change a case.
    const auto set = [](const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    };
    set("ZB_MON_VERBOSE", verbose);
    set("ZB_MON_MIN_MS", min_ms);
    testing::internal::CaptureStderr();
    // A body has to catch its own exceptions, since the capture is ended and the variables are
    // unset only after it returns normally.
    body();
    std::string written = testing::internal::GetCapturedStderr();
    set("ZB_MON_VERBOSE", std::nullopt);
    set("ZB_MON_MIN_MS", std::nullopt);
    return written;
}

TEST(OperationMonitor, WritesStartAndEndLinesAsTheEnvironmentSays) {
    const auto build_analyzer = [] { ContentAnalyzer::create_or_fatal(ContentAnalyzerConfig::defaults()); };
    const std::string start = "\\[ZB_MON\\] event=start scope=content_analyzer action=new\n";
    // Time and memory differ from run to run, so they are matched as patterns. The whole output
    // must match, so an extra line fails the test too.
    const std::string end =
        "\\[ZB_MON\\] event=end scope=content_analyzer action=new elapsed_ms=[0-9]+ mem_avail_delta_bytes=-?[0-9]+ "
        "rule_count=8 enable_rules=true\n";
    EXPECT_TRUE(std::regex_match(stderr_of("1", std::nullopt, build_analyzer), std::regex(start + end)));
    EXPECT_TRUE(std::regex_match(stderr_of("TRUE", "999999", build_analyzer), std::regex(start + end)));
    // Without the verbose switch there is no start line, even when a minimum of 0 makes every end
    // line due.
    EXPECT_TRUE(std::regex_match(stderr_of(std::nullopt, "0", build_analyzer), std::regex(end)));
    // This expects the analyzer to be built in under the default 200 ms; a slower build would
    // write an end line.
    EXPECT_EQ(stderr_of(std::nullopt, std::nullopt, build_analyzer), "");
    EXPECT_EQ(stderr_of("yes", "999999", build_analyzer), "");

    // An operation left by an exception still reports its end.
    const std::string abandoned = stderr_of(std::nullopt, "0", [] {
        try {
            // The monitor is declared inside the try block, so unwinding destroys it before the
            // handler runs, and the field added before the throw is still in its line.
            OperationMonitor monitor("stream_reader", "from_str");
            monitor.add_u64("input_bytes", 18446744073709551615u);
            throw std::runtime_error("abandoned");
        } catch (const std::runtime_error&) {
        }
    });
    EXPECT_TRUE(std::regex_match(abandoned, std::regex("\\[ZB_MON\\] event=end scope=stream_reader action=from_str "
                                                       "elapsed_ms=[0-9]+ mem_avail_delta_bytes=-?[0-9]+ "
                                                       "input_bytes=18446744073709551615\n")))
        << abandoned;
}

TEST(MonitorSamples, CountAndTotalPerNameAcrossThreads) {
    // A name without samples has no totals at all, which differs from a total of zero.
    EXPECT_EQ(monitor_sample_totals("test_never_recorded"), std::nullopt);
    record_monitor_sample("test_three_ms", 3);
    record_monitor_sample("test_three_ms", 3);
    EXPECT_EQ(monitor_sample_totals("test_three_ms"), (MonitorSampleTotals{2, 6}));

    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value, as the loop changes its variable while the
        // workers run.
        workers.emplace_back([t] {
            for (int i = 0; i < 1000; ++i) {
                record_monitor_sample("test_shared", static_cast<std::uint64_t>(t));
                record_monitor_sample(t % 2 ? "test_odd" : "test_even", 1);
            }
        });
    }
    for (auto& worker : workers) worker.join();
    // Four threads record 1000 samples each, and the total is 1000 * (0 + 1 + 2 + 3) = 6000. The
    // zeros from thread 0 still count as samples.
    EXPECT_EQ(monitor_sample_totals("test_shared"), (MonitorSampleTotals{4000, 6000}));
    EXPECT_EQ(monitor_sample_totals("test_odd"), (MonitorSampleTotals{2000, 2000}));
    EXPECT_EQ(monitor_sample_totals("test_even"), (MonitorSampleTotals{2000, 2000}));

    // The total stops at the maximum while the count goes on to 2; plain 64-bit addition would
    // wrap to 4.
    record_monitor_sample("test_saturating", std::numeric_limits<std::uint64_t>::max());
    record_monitor_sample("test_saturating", 5);
    EXPECT_EQ(monitor_sample_totals("test_saturating"),
              (MonitorSampleTotals{2, std::numeric_limits<std::uint64_t>::max()}));
}

TEST(MonitorSamples, ConcurrentBatchesReachTheTableOnceWhenDropped) {
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([] {
            // Each thread fills a batch of its own. At the end of the scope both the holder and
            // the emptied batch are destroyed, and only the holder may add anything.
            MonitorSampleBatch batch;
            for (int i = 0; i < 1000; ++i) batch.record("test_batched", 2);
            // Moved, the samples are still added once, by the batch that holds them.
            MonitorSampleBatch holder(std::move(batch));
        });
    }
    for (auto& worker : workers) worker.join();
    // 4 threads * 1000 samples of 2 give 8000; samples added twice or lost in the move would
    // change both figures.
    EXPECT_EQ(monitor_sample_totals("test_batched"), (MonitorSampleTotals{4000, 8000}));
}

}  // namespace
}  // namespace zantibrel
