// json's settings: the compaction limits of the JSON plugin.
#pragma once

#include <cstdint>

namespace zantibrel {

// The compaction limits of the JSON plugin. Only the string length and key
// interning apply here; the other two are carried for configurations shared
// with the YAML plugin, which applies all four.
struct JsonSettings {
    std::uint64_t max_items = 50;
    std::uint64_t max_string_len = 100;
    std::uint64_t max_depth = 20;
    bool intern_keys = true;
};

}  // namespace zantibrel
