// LogReordererConfig: the log reorderer's settings, off unless enabled.
#pragma once

#include <cstdint>

namespace zantibrel {

// Settings of the log reorderer, which is off unless `enabled` is set; the
// module never sets it.
struct LogReordererConfig {
    std::uint64_t max_buffered_lines = 100000;
    bool enabled = false;
    bool keep_key_for_unkeyed = true;
    bool sort_keys_on_flush = true;

    friend bool operator==(const LogReordererConfig&, const LogReordererConfig&) = default;
};

}  // namespace zantibrel
