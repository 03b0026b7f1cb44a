// Timing samples by name in a process-wide table, and their totals.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace zantibrel {

// Adds one timing sample, in whole milliseconds, under its name to the
// process-wide sample table. Called per line by every worker, so it takes no
// lock once the calling thread has met the name: the totals are atomic
// counters, and each thread keeps its own index into the table.
void record_monitor_sample(std::string_view name, std::uint64_t ms);

// Adds `count` samples totalling `total_ms` milliseconds under one name at
// once, as if each had been recorded on its own.
void record_monitor_samples(std::string_view name, std::uint64_t count, std::uint64_t total_ms);

struct MonitorSampleTotals {
    std::uint64_t count = 0;
    std::uint64_t total_ms = 0;

    friend bool operator==(const MonitorSampleTotals&, const MonitorSampleTotals&) = default;
};

// The totals recorded so far under a name; empty when none was.
std::optional<MonitorSampleTotals> monitor_sample_totals(std::string_view name);

// Samples one worker records line by line, kept apart from the other workers'
// and added to the process-wide table once, when the batch is dropped: the
// workers never touch shared counters per line. Names must be texts that
// outlive the batch (literals).
class MonitorSampleBatch {
public:
    MonitorSampleBatch() = default;
    ~MonitorSampleBatch();
    MonitorSampleBatch(MonitorSampleBatch&& other) noexcept;
    MonitorSampleBatch& operator=(MonitorSampleBatch&& other) noexcept;
    MonitorSampleBatch(const MonitorSampleBatch&) = delete;
    MonitorSampleBatch& operator=(const MonitorSampleBatch&) = delete;

    void record(std::string_view name, std::uint64_t ms);
    // Adds what the batch holds to the table and empties it.
    void merge();

private:
    std::vector<std::pair<std::string_view, MonitorSampleTotals>> totals_;
};

}  // namespace zantibrel
