// The AI roads' line pass: transfer progress, rules and repeats dropped, state changes summarised, zones cut.
#pragma once

#include <string>
#include <string_view>

#include "core/plugin_interface/plugin_context.hpp"
#include "plugins/vcs/plugin/state_change_summary.hpp"
#include "plugins/vcs/plugin/types.hpp"

namespace zantibrel {

// The step that shortens one line saying what a command changed; an empty
// answer asks for the line to go. The roads use the state-change
// summariser; the pass's own tests hand in simpler ones to see each step.
using StateChangeSummary = std::string (*)(std::string_view line);

// The line pass of the AI-compaction roads over a compacted text: drops
// colour codes, separator rules, the transfer progress of fetch, push and
// clone (also behind "remote: "), repeated remote lines and the lines the
// summary empties; compacts indentation and paths like the lossless pass,
// and the time zone of date lines where they all share one; limits blank
// runs; with `normalize_columns` (the generic road) evens out the gaps of
// table columns; and drops a line equal to the one kept before it. The lines
// of a diff hunk are content: they pass as written. The lines are
// joined with line feeds, none after the last.
std::string compact_transfer_progress(const VcsLosslessSettings& settings, std::string_view text,
                                      const PluginContext& context, bool normalize_columns,
                                      StateChangeSummary summarize_state_change = summarize_vcs_state_change);

}  // namespace zantibrel
