#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zantibrel {

// Adds one timing sample, in whole milliseconds, under its name to the
// process-wide sample table. Called per line by every worker, so it takes no
// lock once the calling thread has met the name: the totals are atomic
// counters, and each thread keeps its own index into the table.
void record_monitor_sample(std::string_view name, std::uint64_t ms);

struct MonitorSampleTotals {
    std::uint64_t count = 0;
    std::uint64_t total_ms = 0;

    friend bool operator==(const MonitorSampleTotals&, const MonitorSampleTotals&) = default;
};

// The totals recorded so far under a name; empty when none was.
std::optional<MonitorSampleTotals> monitor_sample_totals(std::string_view name);

}  // namespace zantibrel
