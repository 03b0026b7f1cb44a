// The ansi_cleaner plugin: terminal escape sequences removed and carriage-return overwrites resolved.
#pragma once

#include <any>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/plugin_support/plugin_config.hpp"

namespace zantibrel {

// Removes terminal escape sequences from a slice as written and resolves
// carriage-return overwrites line by line; when nothing readable is left it reports how many bytes it
// stripped. Its confidence sits exactly on the dispatcher's admission
// threshold, which admits only what lies above it.
struct AnsiCleanerDescription {
    // The name and priority it has until a configuration record replaces them.
    static constexpr std::string_view NAME = "ansi_cleaner";
    static constexpr std::uint8_t PRIORITY = 255;
    // Its output is never longer than its slice.
    static constexpr bool LENGTH_GUARDED = true;
    static constexpr std::array<std::string_view, 1> DELEGATES = {"smart_path"};

    AnsiCleanerDescription() = default;
    // A plugin that takes its name and priority from the record and keeps it.
    explicit AnsiCleanerDescription(PluginConfig record) : config(std::move(record)) {}

    // A PluginConfig record gives the plugin its name and priority; any
    // other value is refused and changes nothing.
    std::optional<PluginConfig> config;
    static constexpr std::string_view CONFIG_REFUSAL = "Failed";

    std::string_view name() const;
    std::uint8_t priority() const;
    static Detection detect(const SliceInput& slice);
    // Every escape sequence it matches starts with ESC.
    static DetectLiterals detect_literals() { return {{"\x1B"}, {}}; }
    std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context) const;
    static std::string normalize(std::string_view text);
};
using AnsiCleanerPlugin = PluginOf<AnsiCleanerDescription>;

// The cleaned slice text, kept only when it is not longer than the slice.
std::string clean_ansi_text(std::string_view text);

}  // namespace zantibrel
