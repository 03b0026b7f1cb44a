// Recording each dispatch's timing, tier and events in the dispatch statistics.

#include "core/plugin_dispatcher/dispatch_stats.hpp"

namespace zantibrel {

namespace {

// Turns each dispatch into counts and times per plugin and per handler, plus an event for degraded
// or failed ones. The first record reads tier and reason from the output's metadata, with
// "unknown" for what is absent, and passes them to the second, which does all the counting. The
// values travel as views into the output, and what is kept is copied into strings.
std::string_view metadata_value(const PluginOutput& output, const std::string& key) {
    if (!output.metadata) return "unknown";
    const auto found = output.metadata->find(key);
    return found == output.metadata->end() ? std::string_view("unknown") : std::string_view(found->second);
}

void add_timed(std::map<std::string, TimedCount, std::less<>>& map, std::string_view key, const Duration& elapsed) {
    auto found = map.find(key);
    // The key string is built only for a new entry; the map's transparent comparison lets find
    // take the view itself.
    if (found == map.end()) found = map.emplace(std::string(key), TimedCount{}).first;
    found->second.count += 1;
    found->second.total += elapsed;
}

}  // namespace

void DispatchStats::record(const PluginOutput& output, std::chrono::nanoseconds elapsed, std::uint64_t count,
                           std::uint64_t slice_id) {
    record(output.plugin_name, metadata_value(output, "parse_tier"), metadata_value(output, "parse_reason"), elapsed,
           count, slice_id);
}

void DispatchStats::record(std::optional<std::string_view> plugin_name, std::string_view tier, std::string_view reason,
                           std::chrono::nanoseconds elapsed, std::uint64_t count, std::uint64_t slice_id) {
    const Duration time = Duration::from(elapsed);
    if (plugin_name) add_timed(plugin_successes, *plugin_name, time);
    const std::string_view handler = plugin_name.value_or(PASSTHROUGH_HANDLER);
    add_timed(outcomes_by_handler, handler, time);

    // An "unknown" tier counts as not full too, so output without metadata lands here.
    if (tier != "full") {
        auto found = not_full_counts.find(handler);
        if (found == not_full_counts.end()) found = not_full_counts.emplace(std::string(handler), 0).first;
        found->second += 1;
    }
    // A failed plugin is reported whatever its tier. Tier "degraded" without a reason gives
    // "parse_tier=degraded, parse_reason=unknown".
    if (tier == "degraded" || reason == "plugin_failed") {
        std::string message = "parse_tier=";
        message.append(tier).append(", parse_reason=").append(reason);
        std::optional<std::string> plugin;
        if (plugin_name) plugin.emplace(*plugin_name);
        events.push_back({"dispatcher_degraded", std::move(message), std::move(plugin), count, slice_id});
    }
}

}  // namespace zantibrel
