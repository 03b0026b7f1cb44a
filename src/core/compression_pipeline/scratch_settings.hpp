#pragma once

#include <cstdint>

namespace zantibrel {

// Values that travel with every PluginScratch and with the line repeat cache.
struct ScratchSettings {
    std::uint64_t first_limit = 3;
    std::uint64_t second_limit = 3;
    std::uint64_t third_limit = 3;
    std::uint64_t fourth_limit = 3;
    float ratio = 0.9f;

    friend bool operator==(const ScratchSettings&, const ScratchSettings&) = default;
};

}  // namespace zantibrel
