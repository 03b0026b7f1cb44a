#pragma once

#include <string_view>

#include "core/plugin_interface/plugin.hpp"

namespace zantibrel {

// Replaces the file-system paths of a slice by dictionary placeholders and
// changes nothing else. Other plugins name it as their delegate, so paths in
// text they left as it was are still compacted.
class SmartPathPlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "smart_path";
    static constexpr std::uint8_t PRIORITY = 250;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    Detection detect(const SliceInput& slice) const override;
    // It claims exactly the slices that hold a path separator.
    DetectLiterals detect_literals() const override { return {{"/", "\\"}, {}}; }
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context,
                                         PluginScratch& scratch, Arena& arena) const override;
    // The placeholders this plugin leaves in plain text are not dictionary
    // references, so no other step would restore them.
    RestoreDescription restore_description() const override;
    std::optional<std::string> decompress(std::string_view text, const Dictionary& dict) const override;
    // As a delegate it runs on every text part without being asked: it only
    // replaces paths, which any text may hold.
    bool delegates_on_every_part() const override { return true; }
};

}  // namespace zantibrel
