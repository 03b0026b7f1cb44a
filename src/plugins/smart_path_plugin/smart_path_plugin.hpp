// The smart path plugin (`SmartPathDescription`): file-system paths as dictionary placeholders, nothing else.
#pragma once

#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"

namespace zantibrel {

// Replaces the file-system paths of a slice by dictionary placeholders and
// changes nothing else. Other plugins name it as their delegate, so paths in
// text they left as it was are still compacted.
struct SmartPathDescription {
    static constexpr std::string_view NAME = "smart_path";
    static constexpr std::uint8_t PRIORITY = 250;
    // As a delegate it runs on every text part without being asked: it only
    // replaces paths, which any text may hold.
    static constexpr bool DELEGATES_ON_EVERY_PART = true;

    static Detection detect(const SliceInput& slice);
    // It claims exactly the slices that hold a path separator.
    static DetectLiterals detect_literals() { return {{"/", "\\"}, {}}; }
    static std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context,
                                                PluginScratch& scratch, Arena& arena);
    // The placeholders this plugin leaves in plain text are not dictionary
    // references, so no other step would restore them.
    static RestoreDescription restore_description();
    static std::optional<std::string> decompress(std::string_view text, const Dictionary& dict);
};
using SmartPathPlugin = PluginOf<SmartPathDescription>;

}  // namespace zantibrel
