// ScratchSettings: the pipeline configuration's scratch settings, copied into every PluginScratch.
#pragma once

#include <cstdint>

namespace zantibrel {

// The pipeline configuration's scratch settings, copied into every
// PluginScratch for the plugins; no plugin reads them, and the module never
// changes them.
struct ScratchSettings {
    std::uint64_t first_limit = 3;
    std::uint64_t second_limit = 3;
    std::uint64_t third_limit = 3;
    std::uint64_t fourth_limit = 3;
    float ratio = 0.9f;

    friend bool operator==(const ScratchSettings&, const ScratchSettings&) = default;
};

}  // namespace zantibrel
