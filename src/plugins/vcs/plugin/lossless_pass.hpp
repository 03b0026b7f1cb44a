// The lossless line pass over version-control output that is no recognised block.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/utils/maybe_owned_text.hpp"
#include "core/plugin_interface/plugin_context.hpp"
#include "plugins/vcs/plugin/types.hpp"

namespace zantibrel {

// Version-control output that is no recognised block, rewritten line by line
// without losing anything: a "$VCS {tool}" header (none for an unknown
// tool), leading white space shortened where it carries no meaning, runs of
// blank lines limited, paths turned into dictionary placeholders. Every kept
// line ends with a line feed.
// The header line of each tool ("$VCS {tool}" and a line feed), in the
// order of `kAllVcsKinds`: the line pass writes it over its tool's output and
// the plugin's restore takes it off again.
std::span<const std::string_view> vcs_header_lines();

std::string lossless_line_pass(std::string_view text, VcsKind tool, const VcsLosslessSettings& settings,
                               const PluginContext& context);

// Follows the diff headers of a text: whether a diff began, and whether the
// current file is Python (whose indentation must stay).
void strip_diff_path_prefixes(std::string_view line, DiffLineState& state);

// The line with its indentation shortened: a diff or context line keeps its
// marker and half or a quarter of the blanks after it, other indented lines
// one blank; Python diff files, diff headers and dotted paths are spared. A
// line it leaves as it is, or only trims, comes back as a view of itself.
MaybeOwnedText compact_leading_whitespace(std::string_view line, const DiffLineState& state);

// The line with the paths it names replaced through the context's dictionary
// manager: the path of a status or depot line, else every path-like token
// (not in changed lines of a diff, not inside URLs).
std::string dictionaryize_vcs_line_paths(const VcsLosslessSettings& settings, std::string_view line,
                                         const PluginContext& context);
// The same line appended to `out`.
void append_vcs_line_paths(const VcsLosslessSettings& settings, std::string_view line, const PluginContext& context,
                           std::string& out);

}  // namespace zantibrel
