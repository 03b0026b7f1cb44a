#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/plugin_interface/plugin.hpp"
#include "plugins/plugin_support/plugin_config.hpp"

namespace zantibrel {

// Removes terminal escape sequences and resolves carriage-return overwrites
// line by line; when nothing readable is left it reports how many bytes it
// stripped. Its confidence sits exactly on the dispatcher's admission
// threshold, which admits only what lies above it.
class AnsiCleanerPlugin final : public Plugin {
public:
    // The name and priority it has until a configuration record replaces them.
    static constexpr std::string_view NAME = "ansi_cleaner";
    static constexpr std::uint8_t PRIORITY = 255;
    // Its output is never longer than its slice.
    static constexpr bool LENGTH_GUARDED = true;

    AnsiCleanerPlugin() = default;
    // A plugin that takes its name and priority from the record and keeps it.
    static AnsiCleanerPlugin with_config(PluginConfig config);

    std::string_view name() const override { return name_; }
    std::uint8_t priority() const override { return priority_; }
    Detection detect(const SliceInput& slice) const override;
    // Every escape sequence it matches starts with ESC.
    DetectLiterals detect_literals() const override { return {{"\x1B"}, {}}; }
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context,
                                         PluginScratch& scratch, Arena& arena) const override;
    std::vector<std::string_view> delegate_plugins() const override { return {"smart_path"}; }
    std::string normalize(std::string_view text) const override;
    std::optional<std::string> configure(const std::any& config) override;

    const std::optional<PluginConfig>& config() const { return config_; }

private:
    std::optional<PluginConfig> config_;
    std::string name_{NAME};
    std::uint8_t priority_ = PRIORITY;
};

// The cleaned slice text, kept only when it is not longer than the slice.
std::string clean_ansi_text(std::string_view text);

}  // namespace zantibrel
