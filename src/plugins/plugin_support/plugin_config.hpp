// The configuration record that several plugins accept through configure.
#pragma once

#include <cstdint>
#include <string>

namespace zantibrel {

// The configuration record that several plugins accept through `configure`
// (recognised by its type). A plugin that takes it over uses its name and
// priority in place of its own.
struct PluginConfig {
    std::string name;
    std::uint8_t priority = 0;
};

}  // namespace zantibrel
