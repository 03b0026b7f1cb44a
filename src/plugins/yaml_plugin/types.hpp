// The YAML plugin's settings.
#pragma once

#include <cstdint>

namespace zantibrel {

// The compaction limits of the YAML plugin, all applied.
struct YamlSettings {
    std::uint64_t max_items = 50;
    std::uint64_t max_string_len = 100;
    std::uint64_t max_depth = 20;
    bool intern_keys = true;
};

}  // namespace zantibrel
