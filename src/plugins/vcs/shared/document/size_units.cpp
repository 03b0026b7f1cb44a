// A byte count written in K, M, G or T.
#include "plugins/vcs/shared/document/size_units.hpp"

#include <array>
#include <cmath>
#include <cstdio>

namespace zantibrel {

std::string format_size_units(std::uint64_t bytes) {
    static constexpr std::array<char, 4> kUnits{'K', 'M', 'G', 'T'};
    double quotient = static_cast<double>(bytes) / 1024.0;
    std::size_t unit = 0;
    while (quotient >= 1024.0 && unit + 1 < kUnits.size()) {
        quotient /= 1024.0;
        ++unit;
    }
    // printf rounds the exact binary value half to even, which is the
    // rounding the compact sizes are written with.
    const bool whole = quotient - std::floor(quotient) < 0.05;
    std::array<char, 48> digits{};
    const int written =
        std::snprintf(digits.data(), digits.size(), whole ? "%.0f" : "%.1f", whole ? std::floor(quotient) : quotient);
    std::string text(digits.data(), static_cast<std::size_t>(written));
    text.push_back(kUnits[unit]);
    return text;
}

}  // namespace zantibrel
