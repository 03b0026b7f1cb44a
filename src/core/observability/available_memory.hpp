#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zantibrel {

// The machine's available physical memory in bytes, as the kernel estimates
// it (MemAvailable of /proc/meminfo); 0 when it cannot be read.
std::uint64_t available_memory_bytes();

// The MemAvailable value of a /proc/meminfo text, in bytes.
std::optional<std::uint64_t> parse_mem_available(std::string_view meminfo);

}  // namespace zantibrel
