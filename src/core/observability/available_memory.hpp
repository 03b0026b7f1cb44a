// The machine's available physical memory, as the kernel estimates it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zantibrel {

// The machine's available physical memory in bytes, as the kernel estimates
// it (MemAvailable of /proc/meminfo); 0 when it cannot be read.
std::uint64_t available_memory_bytes();

// Like available_memory_bytes, but a reading at most `max_age` old may stand
// in for a fresh one: one reading then serves every operation that starts
// within that time, on any thread.
std::uint64_t recent_available_memory_bytes(std::chrono::steady_clock::duration max_age);

// The MemAvailable value of a /proc/meminfo text, in bytes.
std::optional<std::uint64_t> parse_mem_available(std::string_view meminfo);

}  // namespace zantibrel
