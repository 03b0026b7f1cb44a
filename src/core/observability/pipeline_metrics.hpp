// PipelineMetrics: the stages timed, the dispatches counted and the events kept for one call.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/utils/duration.hpp"

namespace zantibrel {

struct MetricsSettings {
    std::size_t capacity = 100;  // the most events kept
    bool enabled = true;         // master switch over everything below
    bool stage_timing = true;
    bool dispatch_stats = true;
    bool dispatch_events = true;
};

// The stages whose durations are kept; other stage names are not timed.
inline constexpr std::array<std::string_view, 8> kMetricsStages = {
    "stream_reader",     "text_slicer",  "content_analyzer",     "plugin_dispatcher",
    "dictionary_engine", "dedup_engine", "compression_pipeline", "rehydration_pipeline",
};

struct StatsEntry {
    std::uint64_t counter = 0;
    std::uint64_t plugin_calls = 0;
    Duration plugin_time;
    std::uint64_t tier_calls = 0;
    Duration tier_time;

    friend bool operator==(const StatsEntry&, const StatsEntry&) = default;
};

// A notable dispatch, as the metrics keep it. The two values mean what the
// caller gives them (the dispatcher sends a count and the slice id).
struct MetricsEvent {
    std::string stage;
    std::string kind;
    std::string message;
    std::optional<std::string> plugin;
    std::uint64_t first_value = 0;
    std::uint64_t second_value = 0;
    std::chrono::system_clock::time_point at;
};

// What one compression call measured about itself: stage durations, dispatch
// statistics per handler and the first few notable dispatch events. Kept in
// memory for the call only; owned and changed by the thread that runs the
// pipeline, so it takes no lock.
class PipelineMetrics {
public:
    using Clock = std::chrono::steady_clock;
    using ClockReading = std::function<Clock::time_point()>;

    explicit PipelineMetrics(MetricsSettings settings, ClockReading now = Clock::now);

    void start_stage(std::string_view stage);
    void stop_stage(std::string_view stage);
    void record_dispatch_event(std::string_view stage, std::optional<std::string_view> plugin, std::string_view kind,
                               std::string_view message, std::uint64_t first_value, std::uint64_t second_value);
    void add_counter(std::string_view name, std::uint64_t value);
    void add_plugin_timing(std::string_view plugin, std::uint64_t calls, const Duration& total);
    void add_tier_timing(std::string_view name, std::uint64_t calls, const Duration& total);

    // Run totals the pipeline writes; ignored while the metrics are off.
    void set_input_bytes(std::uint64_t bytes);
    void add_lines_read(std::uint64_t lines);
    void set_output_size_estimate(std::uint64_t bytes);

    const MetricsSettings& settings() const { return settings_; }
    Clock::time_point created() const { return created_; }
    // The summed duration of one of kMetricsStages; empty for other names.
    std::optional<Duration> stage_duration(std::string_view stage) const;
    const std::vector<MetricsEvent>& events() const { return events_; }
    const std::map<std::string, StatsEntry, std::less<>>& stats() const { return stats_; }
    std::uint64_t input_bytes() const { return input_bytes_; }
    std::uint64_t lines_read() const { return lines_read_; }
    std::uint64_t output_size_estimate() const { return output_size_estimate_; }

private:
    bool stage_timing_on() const { return settings_.enabled && settings_.stage_timing; }
    bool dispatch_stats_on() const { return settings_.enabled && settings_.dispatch_stats; }
    StatsEntry& entry(std::string_view name);

    MetricsSettings settings_;
    ClockReading now_;
    Clock::time_point created_;
    std::array<Duration, kMetricsStages.size()> stage_durations_{};
    std::map<std::string, Clock::time_point, std::less<>> open_stages_;
    std::vector<MetricsEvent> events_;
    std::map<std::string, StatsEntry, std::less<>> stats_;
    std::uint64_t input_bytes_ = 0;
    std::uint64_t lines_read_ = 0;
    std::uint64_t output_size_estimate_ = 0;
};

}  // namespace zantibrel
