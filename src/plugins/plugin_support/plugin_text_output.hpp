// A plugin's output of one text: one Text token named after the plugin, or none when not shorter.
#pragma once

#include <string>
#include <string_view>

#include "core/plugin_interface/plugin_output.hpp"

namespace zantibrel {

// The output of a plugin that writes one text: one Text token, named after
// the plugin (the name must outlive the output, as a plugin's own does).
PluginOutput text_output(std::string_view plugin_name, std::string text);

// The same, guarded: the compacted text unless keep_shorter_text keeps the
// source instead. For plugins whose compaction must never lengthen a slice.
PluginOutput shorter_text_output(std::string_view plugin_name, std::string_view source, std::string compacted);

}  // namespace zantibrel
