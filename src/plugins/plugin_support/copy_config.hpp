// The configure of a plugin that takes one configuration type and keeps a copy of it.
#pragma once

#include <any>
#include <optional>
#include <string>
#include <string_view>

namespace zantibrel {

// A plugin's configure when it takes one configuration type and keeps a
// copy: any other type is refused with `refusal`, the setting unchanged.
template <typename Config>
std::optional<std::string> copy_config(const std::any& config, Config& target,
                                       std::string_view refusal = "Invalid config type") {
    const auto* value = std::any_cast<Config>(&config);
    if (value == nullptr) return std::string(refusal);
    target = *value;
    return std::nullopt;
}

// The same for a plugin that holds no configuration until it is given one.
template <typename Config>
std::optional<std::string> copy_config(const std::any& config, std::optional<Config>& target,
                                       std::string_view refusal = "Invalid config type") {
    const auto* value = std::any_cast<Config>(&config);
    if (value == nullptr) return std::string(refusal);
    target = *value;
    return std::nullopt;
}

}  // namespace zantibrel
