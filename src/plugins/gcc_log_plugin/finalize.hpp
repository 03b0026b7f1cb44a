// gcc_log's final text of a slice, in order of preference, and the expansion of its path tokens.
#pragma once

#include <string>
#include <string_view>

#include "core/plugin_interface/plugin_context.hpp"

namespace zantibrel::gcc_log {

// The final text of a slice, in this order of preference: the compacted text
// with its paths listed in a "paths: " legend; the compacted text with its
// path placeholders written out; the slice text itself. Neither compact form
// is taken when it is longer than the slice.
std::string finalize_gcc_compaction(std::string_view compacted, std::string_view slice, const PluginContext& context);

// The text with each path placeholder the manager knows replaced by the path
// it stored, in one scan; each placeholder is looked up once.
std::string expand_gcc_path_tokens(std::string_view compacted, const PluginContext& context);

}  // namespace zantibrel::gcc_log
