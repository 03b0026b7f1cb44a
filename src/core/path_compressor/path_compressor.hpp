// The path compressor: path-like words of every line replaced by their placeholder form.
#pragma once

#include <string_view>

#include "core/plugin_interface/plugin.hpp"
#include "core/plugin_interface/plugin_context.hpp"
#include "base/utils/maybe_owned_text.hpp"

namespace zantibrel {

// Replaces the path-like words of every line by their placeholder form
// (tokenize_path through the context's dictionary manager). Diff and patch
// header lines, the rest of http and https addresses, and words holding "@"
// (scoped packages) or "=" (assignments) are left as written. Line endings
// come out exactly as they came in. Never fails.
// When nothing was replaced the result is a view of the caller's own text (no
// copy is made); otherwise it is a view into the arena, when one is given, or
// a string of its own.
MaybeOwnedText compress_paths_in_text(std::string_view text, const PluginContext& context, Arena* arena = nullptr);

// Is this line (without its line ending) a header line of a diff or patch?
bool is_vcs_diff_header_line(std::string_view line);

}  // namespace zantibrel
