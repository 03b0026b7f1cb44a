// The noise filter plugin's settings.
#pragma once

#include <cstdint>

namespace zantibrel {

// What the noise filter removes. The count is carried for configurations
// that set it; no operation reads it.
struct NoiseFilterSettings {
    std::uint64_t max_repeats = 32;
    bool keep_last_cr_segment = true;
    bool collapse_noise_runs = true;
    bool replace_hex_runs = true;
};

}  // namespace zantibrel
