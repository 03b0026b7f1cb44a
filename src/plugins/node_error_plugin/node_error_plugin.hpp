#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/plugin_interface/plugin.hpp"
#include "plugins/plugin_support/plugin_config.hpp"

namespace zantibrel {

// Node.js error lines ("TypeError: x is not a function") and stack frames
// ("    at main (/app/src/index.js:10:5)") become "$ND|EX|…" and "$ND|FL|…"
// lines with each frame's file as a path placeholder; the restore turns them
// back into the lines they were made from.
class NodeErrorPlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "node_error";
    static constexpr std::uint8_t PRIORITY = 85;
    static constexpr bool LENGTH_GUARDED = true;

    NodeErrorPlugin() = default;

    std::string_view name() const override { return name_; }
    std::uint8_t priority() const override { return priority_; }
    Detection detect(const SliceInput& slice) const override;
    DetectLiterals detect_literals() const override;
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context,
                                         PluginScratch& scratch, Arena& arena) const override;
    RestoreDescription restore_description() const override;
    std::optional<std::string> decompress(std::string_view text, const Dictionary& dict) const override;
    std::vector<std::string_view> delegate_plugins() const override { return {"smart_path"}; }
    // Takes its name and priority from a PluginConfig; refuses anything else.
    std::optional<std::string> configure(const std::any& config) override;

private:
    std::string name_{NAME};
    std::uint8_t priority_ = PRIORITY;
    std::optional<PluginConfig> config_;
};

// The compact form of one Node.js line, or none when it is neither an error
// line nor a frame line that survives the round trip.
std::optional<std::string> compact_node_line(std::string_view line, const PluginContext& context);

// The line a "$ND|…" compact line was made from, or none for any other line.
std::optional<std::string> restore_node_line(std::string_view line, const Dictionary& dict);

}  // namespace zantibrel
