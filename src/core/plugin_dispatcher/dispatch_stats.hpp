// DispatchStats: how every slice of one run or chunk was dispatched, and its events.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/plugin_interface/plugin_output.hpp"
#include "base/utils/duration.hpp"

namespace zantibrel {

// A dispatch that did not go as planned, kept for the diagnostics.
struct DispatchEvent {
    std::string_view name;  // always "dispatcher_degraded"
    std::string message;    // "parse_tier={}, parse_reason={}"
    std::optional<std::string> plugin_name;
    std::uint64_t count = 0;
    std::uint64_t slice_id = 0;
};

struct TimedCount {
    std::uint64_t count = 0;
    Duration total;
};

// How every slice of one run or chunk was dispatched; handed to the metrics
// at the end and never part of the output. Ordered maps, so the metrics
// receive the entries in the same order on every run.
struct DispatchStats {
    // The handler key of slices that no plugin produced.
    static constexpr std::string_view PASSTHROUGH_HANDLER = "dispatcher_passthrough";

    // Outcomes whose tier is "degraded" or whose reason is "plugin_failed", in order.
    std::vector<DispatchEvent> events;
    // Slices for which a plugin produced the output.
    std::map<std::string, TimedCount, std::less<>> plugin_successes;
    // Every slice, under its plugin's name or PASSTHROUGH_HANDLER.
    std::map<std::string, TimedCount, std::less<>> outcomes_by_handler;
    // Outcomes whose tier is not "full", under the same keys.
    std::map<std::string, std::uint64_t, std::less<>> not_full_counts;

    // One outcome, its labels read from the output's metadata ("unknown"
    // where one is missing).
    void record(const PluginOutput& output, std::chrono::nanoseconds elapsed, std::uint64_t count,
                std::uint64_t slice_id);
    // One outcome from its labels themselves, as the dispatcher gives them
    // beside the output.
    void record(std::optional<std::string_view> plugin_name, std::string_view tier, std::string_view reason,
                std::chrono::nanoseconds elapsed, std::uint64_t count, std::uint64_t slice_id);
};

}  // namespace zantibrel
