// The SQL plugin's settings.
#pragma once

#include <cstdint>

namespace zantibrel {

// The SQL plugin's limits. The last flag is carried for configurations
// that set it; no operation reads it.
struct SqlSettings {
    std::uint64_t max_values_len = 200;
    std::uint64_t min_detect_len = 20;
    bool replace_literals = true;
    bool shape_statements = true;
};

}  // namespace zantibrel
