// Reading the machine's available memory from /proc/meminfo, afresh or recently.

#include "core/observability/available_memory.hpp"

#include <mutex>
#include <string>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/guarded_file.hpp"
#include "base/utils/saturating_sum.hpp"

namespace zantibrel {

namespace {

// Finds the MemAvailable line in the text of /proc/meminfo and converts its number to bytes.
// available_memory_bytes reads the file on each call and turns a failed read or parse into 0.
// recent_available_memory_bytes keeps one process-wide reading behind a mutex and renews it
// through that function when it is too old.
constexpr std::string_view kMemAvailableKey = "MemAvailable:";

}  // namespace

std::optional<std::uint64_t> parse_mem_available(std::string_view meminfo) {
    std::size_t pos = 0;
    // The key is compared only at line starts, because pos moves just past each line feed; the
    // same text in the middle of a line does not match.
    while (pos < meminfo.size() && meminfo.compare(pos, kMemAvailableKey.size(), kMemAvailableKey) != 0) {
        const std::size_t line_end = meminfo.find('\n', pos);
        if (line_end == std::string_view::npos) return std::nullopt;
        pos = line_end + 1;
    }
    if (pos >= meminfo.size()) return std::nullopt;
    pos += kMemAvailableKey.size();
    while (pos < meminfo.size() && meminfo[pos] == ' ') ++pos;
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (; pos < meminfo.size() && is_ascii_digit(meminfo[pos]); ++pos, ++digits) {
        // A number beyond 64 bits gives no result instead of a wrapped one.
        if (__builtin_mul_overflow(value, 10, &value) ||
            __builtin_add_overflow(value, static_cast<std::uint64_t>(meminfo[pos] - '0'), &value)) {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    // The kernel writes the value in kibibytes (" kB"); without a unit it is bytes.
    if (meminfo.substr(pos, 3) != " kB") return value;
    // "MemAvailable:   2048 kB" gives 2048 * 1024 = 2097152.
    return saturating_product(value, 1024);
}

std::uint64_t available_memory_bytes() {
    const auto meminfo = read_guarded_file("/proc/meminfo");
    return meminfo ? parse_mem_available(meminfo.value()).value_or(0) : 0;
}

std::uint64_t recent_available_memory_bytes(std::chrono::steady_clock::duration max_age) {
    struct Reading {
        std::mutex mutex;
        std::optional<std::chrono::steady_clock::time_point> taken;
        std::uint64_t bytes = 0;
    };
    static Reading reading;
    const auto now = std::chrono::steady_clock::now();
    // The lock is held during the read, so threads arriving together wait for one reading. A
    // waiter's now may be earlier than taken; the age is then negative and the reading is reused.
    const std::lock_guard lock(reading.mutex);
    if (!reading.taken || now - *reading.taken > max_age) {
        // A failed read is kept as 0 and served like any other reading until it is too old.
        reading.bytes = available_memory_bytes();
        reading.taken = now;
    }
    return reading.bytes;
}

}  // namespace zantibrel
