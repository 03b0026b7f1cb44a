// The Node.js plugin (`NodejsDescription`): package installs, tsc, ESLint, webpack and jest output folded.
#pragma once

#include <string>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/nodejs_plugin/types.hpp"

namespace zantibrel {

// Output of the Node.js toolchain: package installs (pnpm, yarn, npm), tsc
// and ESLint reports, webpack builds and jest runs are folded into
// "[TAG]" summary lines; every other line is kept, with its paths in
// placeholder form. The summaries are not restored.
struct NodejsDescription {
    static constexpr std::string_view NAME = "nodejs";
    static constexpr std::uint8_t PRIORITY = 90;
    static constexpr bool LENGTH_GUARDED = true;
    static constexpr std::string_view CONFIG_REFUSAL = "Invalid config";

    NodejsConfig config;

    static Detection detect(const SliceInput& slice);
    static DetectLiterals detect_literals();
    static std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context);
};
using NodejsPlugin = PluginOf<NodejsDescription>;

// The line walk: at each line the first compactor whose trigger holds and
// which folds a run takes over; other lines are copied, each ending in a
// line feed.
std::string apply_advanced_compression(std::string_view text);

}  // namespace zantibrel
