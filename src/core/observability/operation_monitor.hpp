// The operation monitor: its environment settings and the start and end lines it writes.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zantibrel {

// Looks an environment variable up: its value, or nullptr when unset.
using EnvLookup = std::function<const char*(const char*)>;

// The process environment, read afresh at every call.
const char* process_env(const char* name);

inline constexpr std::string_view kMonitorPrefix = "[ZB_MON]";
inline constexpr std::uint64_t kDefaultMonitorMinMs = 200;

using MonitorFields = std::vector<std::pair<std::string, std::string>>;

// Whether ZB_MON_VERBOSE is "1" or "true" in any letter case.
bool monitor_verbose(const EnvLookup& env = process_env);

// ZB_MON_MIN_MS as an unsigned decimal with one optional leading "+", up to
// 128 bits; 200 when unset, empty or not such a number.
unsigned __int128 monitor_min_ms(const EnvLookup& env = process_env);

// Whether an end line is written: always when verbose, else when the
// operation took at least ZB_MON_MIN_MS milliseconds.
bool end_line_due(std::uint64_t elapsed_ms, const EnvLookup& env = process_env);

// The monitor's lines, without their line feed.
std::string format_start_line(std::string_view scope, std::string_view action);
std::string format_end_line(std::string_view scope, std::string_view action, std::uint64_t elapsed_ms,
                            std::int64_t mem_avail_delta_bytes, const MonitorFields& fields);

// Times one operation for as long as it lives and reports it on the standard
// error stream: a start line when verbose monitoring is on, and an end line
// when it is on or the operation was slow. The end line is written when the
// monitor is destroyed, also when the operation is left by an exception.
//
//     OperationMonitor monitor("stream_reader", "from_str");
//     monitor.add_u64("input_bytes", text.size());
//
// `scope` and `action` are not copied: pass texts that outlive the monitor.
class OperationMonitor {
public:
    OperationMonitor(std::string_view scope, std::string_view action);
    ~OperationMonitor();
    OperationMonitor(const OperationMonitor&) = delete;
    OperationMonitor& operator=(const OperationMonitor&) = delete;

    void add_u64(std::string_view name, std::uint64_t value);
    void add_bool(std::string_view name, bool value);

private:
    void finish();

    std::string_view scope_;
    std::string_view action_;
    MonitorFields fields_;
    std::uint64_t mem_avail_start_ = 0;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace zantibrel
