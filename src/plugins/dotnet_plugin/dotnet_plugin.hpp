#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/plugin_interface/plugin.hpp"
#include "plugins/dotnet_plugin/types.hpp"

namespace zantibrel {

// .NET output: every stack frame line becomes "  at M(...) in F:line N"
// without its argument list, and every C# compiler error one canonical line.
// Everything else passes through.
class DotnetPlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "dotnet";
    static constexpr std::uint8_t PRIORITY = 120;
    static constexpr bool LENGTH_GUARDED = true;

    DotnetPlugin() = default;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    Detection detect(const SliceInput& slice) const override;
    DetectLiterals detect_literals() const override;
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context,
                                         PluginScratch& scratch, Arena& arena) const override;
    // Windows user directories become one fixed marker.
    std::string normalize(std::string_view text) const override;
    std::optional<std::string> configure(const std::any& config) override;

    const DotnetConfig& config() const { return config_; }

private:
    DotnetConfig config_;
};

// The rewrite of one slice as configured, before the length guard.
std::string rewrite_dotnet_output(std::string_view text, const DotnetConfig& config);

}  // namespace zantibrel
