// ParseTier: how a dispatch outcome was obtained, and its name.
#pragma once

#include <cstdint>
#include <string_view>

namespace zantibrel {

// How a dispatch outcome was obtained; written into the output's metadata.
enum class ParseTier : std::uint8_t { Full, Degraded, Passthrough };

constexpr std::string_view parse_tier_name(ParseTier tier) {
    switch (tier) {
        case ParseTier::Full:
            return "full";
        case ParseTier::Degraded:
            return "degraded";
        case ParseTier::Passthrough:
            return "passthrough";
    }
    return "passthrough";
}

}  // namespace zantibrel
