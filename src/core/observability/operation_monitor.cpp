// The operation monitor's settings from the environment and its start and end lines.

#include "core/observability/operation_monitor.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

#include "core/observability/available_memory.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/stderr_line.hpp"
#include "base/utils/text_search.hpp"

namespace zantibrel {

namespace {

// An unsigned decimal of up to 128 bits with one optional leading "+".
std::optional<unsigned __int128> parse_u128(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    unsigned __int128 value = 0;
    for (const char c : text) {
        if (!is_ascii_digit(c)) return std::nullopt;
        if (__builtin_mul_overflow(value, 10, &value) ||
            __builtin_add_overflow(value, static_cast<unsigned __int128>(c - '0'), &value)) {
            return std::nullopt;
        }
    }
    return value;
}

std::int64_t signed_difference(std::uint64_t now, std::uint64_t before) {
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (now >= before) return static_cast<std::int64_t>(std::min(now - before, kMax));
    return -static_cast<std::int64_t>(std::min(before - now, kMax));
}

std::string join_fields(const MonitorFields& fields) {
    std::string joined;
    for (const auto& [name, value] : fields) {
        if (!joined.empty()) joined.push_back(' ');
        joined.append(name).append("=").append(value);
    }
    return joined;
}

}  // namespace

const char* process_env(const char* name) { return std::getenv(name); }

bool monitor_verbose(const EnvLookup& env) {
    const char* value = env("ZB_MON_VERBOSE");
    if (value == nullptr) return false;
    const std::string_view text(value);
    return text == "1" || equals_ignoring_ascii_case(text, "true");
}

unsigned __int128 monitor_min_ms(const EnvLookup& env) {
    const char* value = env("ZB_MON_MIN_MS");
    if (value == nullptr) return kDefaultMonitorMinMs;
    return parse_u128(value).value_or(kDefaultMonitorMinMs);
}

bool end_line_due(std::uint64_t elapsed_ms, const EnvLookup& env) {
    return monitor_verbose(env) || elapsed_ms >= monitor_min_ms(env);
}

std::string format_start_line(std::string_view scope, std::string_view action) {
    std::string line(kMonitorPrefix);
    line.append(" event=start scope=").append(scope).append(" action=").append(action);
    return line;
}

std::string format_end_line(std::string_view scope, std::string_view action, std::uint64_t elapsed_ms,
                            std::int64_t mem_avail_delta_bytes, const MonitorFields& fields) {
    std::string line(kMonitorPrefix);
    line.append(" event=end scope=").append(scope).append(" action=").append(action);
    line.append(" elapsed_ms=").append(std::to_string(elapsed_ms));
    line.append(" mem_avail_delta_bytes=").append(std::to_string(mem_avail_delta_bytes));
    // The blank stays when there are no fields, so every end line has one shape.
    line.append(" ").append(join_fields(fields));
    return line;
}

namespace {

// How old the memory reading an unverbose monitor starts from may be. Such a
// monitor writes its end line only for an operation of ZB_MON_MIN_MS or more
// (200 ms unless set), so this is small beside it, and a burst of short
// operations reads /proc/meminfo once rather than twice each.
constexpr std::chrono::milliseconds kStartReadingMaxAge{10};

}  // namespace

OperationMonitor::OperationMonitor(std::string_view scope, std::string_view action) : scope_(scope), action_(action) {
    if (monitor_verbose()) {
        mem_avail_start_ = available_memory_bytes();
        write_line_to_stderr(format_start_line(scope_, action_));
    } else {
        mem_avail_start_ = recent_available_memory_bytes(kStartReadingMaxAge);
    }
    started_ = std::chrono::steady_clock::now();
}

OperationMonitor::~OperationMonitor() {
    // A monitor must never turn the end of an operation into a failure.
    try {
        finish();
    } catch (...) {
    }
}

void OperationMonitor::add_u64(std::string_view name, std::uint64_t value) {
    fields_.emplace_back(std::string(name), std::to_string(value));
}

void OperationMonitor::add_bool(std::string_view name, bool value) {
    fields_.emplace_back(std::string(name), value ? "true" : "false");
}

void OperationMonitor::finish() {
    const auto elapsed = std::chrono::steady_clock::now() - started_;
    const auto elapsed_ms =
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    // The memory is read again, and the line built, only when it is written.
    if (!end_line_due(elapsed_ms)) return;
    const std::int64_t delta = signed_difference(available_memory_bytes(), mem_avail_start_);
    write_line_to_stderr(format_end_line(scope_, action_, elapsed_ms, delta, fields_));
}

}  // namespace zantibrel
