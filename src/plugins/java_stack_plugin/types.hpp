// java_stack's configuration value.
#pragma once

#include <cstdint>

namespace zantibrel {

// The Java stack plugin's own configuration value: one byte that nothing reads.
struct JavaStackConfig {
    std::uint8_t value = 0;
};

}  // namespace zantibrel
