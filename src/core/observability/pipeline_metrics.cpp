// PipelineMetrics: timing stages, counting dispatches and keeping events.

#include "core/observability/pipeline_metrics.hpp"

#include <algorithm>
#include <limits>

#include "base/utils/saturating_sum.hpp"

namespace zantibrel {

namespace {

// Collects stage times, per-name statistics and a bounded list of events, each behind its own
// setting and the master switch. A stage's start time waits in open_stages_ until stop_stage adds
// the difference to a fixed slot, found by the stage's position in kMetricsStages. Counters,
// plugin timings and tier timings under the same name share one StatsEntry, created on first use.
std::optional<std::size_t> stage_index(std::string_view stage) {
    const auto found = std::find(kMetricsStages.begin(), kMetricsStages.end(), stage);
    if (found == kMetricsStages.end()) return std::nullopt;
    return static_cast<std::size_t>(found - kMetricsStages.begin());
}

}  // namespace

PipelineMetrics::PipelineMetrics(MetricsSettings settings, ClockReading now)
    : settings_(settings), now_(std::move(now)), created_(now_()) {}

void PipelineMetrics::start_stage(std::string_view stage) {
    if (!stage_timing_on()) return;
    // Starting a stage that is already open replaces its start time, and the earlier stretch is
    // not counted.
    open_stages_.insert_or_assign(std::string(stage), now_());
}

void PipelineMetrics::stop_stage(std::string_view stage) {
    if (!stage_timing_on()) return;
    const auto open = open_stages_.find(stage);
    // A stop without a matching start changes nothing.
    if (open == open_stages_.end()) return;
    const Duration elapsed = Duration::from(now_() - open->second);
    open_stages_.erase(open);
    // Repeated runs add up: 3 ms and then 4 ms give 7 ms. A name outside kMetricsStages is closed
    // like the others, but its time is dropped.
    if (const auto index = stage_index(stage)) stage_durations_[*index] += elapsed;
}

void PipelineMetrics::record_dispatch_event(std::string_view stage, std::optional<std::string_view> plugin,
                                            std::string_view kind, std::string_view message, std::uint64_t first_value,
                                            std::uint64_t second_value) {
    // The first events are the ones kept; once capacity is reached later ones are dropped, and a
    // capacity of 0 keeps none.
    if (!settings_.enabled || !settings_.dispatch_events || events_.size() >= settings_.capacity) return;
    MetricsEvent event{std::string(stage),
                       std::string(kind),
                       std::string(message),
                       std::nullopt,
                       first_value,
                       second_value,
                       std::chrono::system_clock::now()};
    if (plugin) event.plugin.emplace(*plugin);
    events_.push_back(std::move(event));
}

void PipelineMetrics::add_counter(std::string_view name, std::uint64_t value) {
    // Returning before entry() keeps a zero from creating an empty row in the statistics.
    if (value == 0 || !dispatch_stats_on()) return;
    StatsEntry& stats = entry(name);
    stats.counter = saturating_sum(stats.counter, value);
}

void PipelineMetrics::add_plugin_timing(std::string_view plugin, std::uint64_t calls, const Duration& total) {
    // With no calls the total is ignored as well, so time is not recorded without a call to go
    // with it.
    if (calls == 0 || !dispatch_stats_on()) return;
    StatsEntry& stats = entry(plugin);
    stats.plugin_calls = saturating_sum(stats.plugin_calls, calls);
    stats.plugin_time += total;
}

void PipelineMetrics::add_tier_timing(std::string_view name, std::uint64_t calls, const Duration& total) {
    if (calls == 0 || !dispatch_stats_on()) return;
    StatsEntry& stats = entry(name);
    stats.tier_calls = saturating_sum(stats.tier_calls, calls);
    stats.tier_time += total;
}

void PipelineMetrics::set_input_bytes(std::uint64_t bytes) {
    if (settings_.enabled) input_bytes_ = bytes;
}

void PipelineMetrics::add_lines_read(std::uint64_t lines) {
    // Lines accumulate over calls, whereas the input size and the output estimate are overwritten
    // by the latest value.
    if (settings_.enabled) lines_read_ = saturating_sum(lines_read_, lines);
}

void PipelineMetrics::set_output_size_estimate(std::uint64_t bytes) {
    if (settings_.enabled) output_size_estimate_ = bytes;
}

std::optional<Duration> PipelineMetrics::stage_duration(std::string_view stage) const {
    const auto index = stage_index(stage);
    if (!index) return std::nullopt;
    // A known stage that was not timed returns its initial Duration, not an empty optional.
    return stage_durations_[*index];
}

StatsEntry& PipelineMetrics::entry(std::string_view name) {
    auto found = stats_.find(name);
    // The name is copied into a string only when the entry is new; the lookup itself works on the
    // view.
    if (found == stats_.end()) found = stats_.emplace(std::string(name), StatsEntry{}).first;
    return found->second;
}

}  // namespace zantibrel
