#pragma once

#include <string>
#include <string_view>

#include "core/plugin_interface/plugin.hpp"
#include "plugins/nodejs_plugin/types.hpp"

namespace zantibrel {

// Output of the Node.js toolchain: package installs (pnpm, yarn, npm), tsc
// and ESLint reports, webpack builds and jest runs are folded into
// "[TAG]" summary lines; every other line is kept, with its paths in
// placeholder form. The summaries are not restored.
class NodejsPlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "nodejs";
    static constexpr std::uint8_t PRIORITY = 90;
    static constexpr bool LENGTH_GUARDED = true;

    NodejsPlugin() = default;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    Detection detect(const SliceInput& slice) const override;
    DetectLiterals detect_literals() const override;
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context,
                                         PluginScratch& scratch, Arena& arena) const override;
    std::optional<std::string> configure(const std::any& config) override;

    const NodejsConfig& config() const { return config_; }

private:
    NodejsConfig config_;
};

// The line walk: at each line the first compactor whose trigger holds and
// which folds a run takes over; other lines are copied, each ending in a
// line feed.
std::string apply_advanced_compression(std::string_view text);

}  // namespace zantibrel
