// Handing one run's or chunk's dispatch statistics to the metrics.

#include "core/plugin_dispatcher/report_dispatch_stats.hpp"

namespace zantibrel {

// Walks the four collections of the stats in turn and passes each entry on to the metrics; the
// stats are only read, so a second call with the same ones would hand every entry over again.
void report_dispatch_stats(const DispatchStats& stats, PipelineMetrics& metrics) {
    for (const auto& [plugin, timed] : stats.plugin_successes) {
        metrics.add_plugin_timing(plugin, timed.count, timed.total);
    }
    for (const auto& [handler, timed] : stats.outcomes_by_handler) {
        metrics.add_tier_timing(handler, timed.count, timed.total);
    }
    for (const auto& [handler, count] : stats.not_full_counts) metrics.add_counter(handler, count);
    for (const DispatchEvent& event : stats.events) {
        // Declared afresh for each event, so one without a plugin name passes an empty optional,
        // not the name of the event before it.
        std::optional<std::string_view> plugin;
        if (event.plugin_name) plugin = *event.plugin_name;
        metrics.record_dispatch_event("plugin_dispatcher", plugin, event.name, event.message, event.count,
                                      event.slice_id);
    }
}

}  // namespace zantibrel
