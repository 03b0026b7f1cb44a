// The Node.js error plugin (`NodeErrorDescription`): error lines and stack frames as compact "$ND|" lines.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/plugin_support/plugin_config.hpp"

namespace zantibrel {

// Node.js error lines ("TypeError: x is not a function") and stack frames
// ("    at main (/app/src/index.js:10:5)") become "$ND|EX|…" and "$ND|FL|…"
// lines with each frame's file as a path placeholder; the restore turns them
// back into the lines they were made from.
struct NodeErrorDescription {
    static constexpr std::string_view NAME = "node_error";
    static constexpr std::uint8_t PRIORITY = 85;
    static constexpr bool LENGTH_GUARDED = true;
    static constexpr std::array<std::string_view, 1> DELEGATES = {"smart_path"};
    static constexpr std::string_view CONFIG_REFUSAL = "Invalid config type";

    // A configured record renames the plugin and sets its priority.
    PluginConfig config{std::string(NAME), PRIORITY};

    std::string_view name() const { return config.name; }
    std::uint8_t priority() const { return config.priority; }
    static Detection detect(const SliceInput& slice);
    static DetectLiterals detect_literals();
    std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context) const;
    static RestoreDescription restore_description();
    static std::optional<std::string> decompress(std::string_view text, const Dictionary& dict);
};
using NodeErrorPlugin = PluginOf<NodeErrorDescription>;

// The compact form of one Node.js line, or none when it is neither an error
// line nor a frame line that survives the round trip.
std::optional<std::string> compact_node_line(std::string_view line, const PluginContext& context);

// The line a "$ND|…" compact line was made from, or none for any other line.
std::optional<std::string> restore_node_line(std::string_view line, const Dictionary& dict);

}  // namespace zantibrel
