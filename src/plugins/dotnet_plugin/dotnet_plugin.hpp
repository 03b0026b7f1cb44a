// The dotnet plugin: .NET stack frames and C# compiler errors as canonical lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/dotnet_plugin/types.hpp"

namespace zantibrel {

// .NET output: every stack frame line becomes "  at M(...) in F:line N"
// without its argument list, and every C# compiler error one canonical line.
// Everything else passes through.
struct DotnetDescription {
    static constexpr std::string_view NAME = "dotnet";
    static constexpr std::uint8_t PRIORITY = 120;
    static constexpr bool LENGTH_GUARDED = true;
    static constexpr std::string_view CONFIG_REFUSAL = "Invalid config type";

    DotnetConfig config;

    static Detection detect(const SliceInput& slice);
    static DetectLiterals detect_literals();
    std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context) const;
    // Windows user directories become one fixed marker.
    static std::string normalize(std::string_view text);
};
using DotnetPlugin = PluginOf<DotnetDescription>;

// The rewrite of one slice as configured, before the length guard.
std::string rewrite_dotnet_output(std::string_view text, const DotnetConfig& config);

}  // namespace zantibrel
