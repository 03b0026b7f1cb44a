// PluginScratch: scratch state handed to a plugin's compress and process with every dispatch.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/plugin_interface/scratch_settings.hpp"

namespace zantibrel {

// Scratch state handed to compress and process with every dispatch. Only the
// plugins fill or read it.
struct PluginScratch {
    std::unordered_map<std::uint64_t, std::string> texts;
    std::unordered_set<std::uint64_t> seen;
    std::unordered_map<std::uint64_t, std::pair<std::string, std::string>> text_pairs;
    ScratchSettings settings;

    explicit PluginScratch(const ScratchSettings& s) : settings(s) {}
};

}  // namespace zantibrel
