#pragma once

#include <cstdint>
#include <string>

namespace zantibrel {

// Settings copied into the plugin dispatcher. The dispatcher carries them for
// callers that build their own configuration; no dispatch decision reads them.
struct DispatcherConfig {
    std::string preferred_plugin;
    std::uint64_t small_slice_bytes = 1000;
    bool strict = false;

    friend bool operator==(const DispatcherConfig&, const DispatcherConfig&) = default;
};

}  // namespace zantibrel
