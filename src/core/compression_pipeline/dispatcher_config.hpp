// DispatcherConfig: dispatcher settings the pipeline configuration carries, read by nothing.
#pragma once

#include <cstdint>
#include <string>

namespace zantibrel {

// Dispatcher settings the pipeline configuration carries for callers that
// build their own; nothing reads them, and the module never changes them.
struct DispatcherConfig {
    std::string preferred_plugin;
    std::uint64_t small_slice_bytes = 1000;
    bool strict = false;

    friend bool operator==(const DispatcherConfig&, const DispatcherConfig&) = default;
};

}  // namespace zantibrel
