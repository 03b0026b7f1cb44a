// rustc's diagnostics kept in their order: what says nothing under a diagnostic counted where it stood.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zantibrel {

// The lines, each followed by a line feed, in their order; under a rustc
// diagnostic (from its "error…" or "warning…" head to the first line that
// is none of rustc's, a blank one too) the lines that say nothing are left
// out and counted where they stood, a run of them as one note where the
// note is the shorter:
// - a code frame (its source lines, rows of marks, gutters and "..."
//   elisions) where no row holds a label and no "help:" above it suggests a
//   change: a frame with a label stays whole, so each label stays under the
//   line it points at;
// - an attached note ("= note: …" and the lines that carry it on).
// Every line that names trouble stays, and every other line of the text:
// heads, locations, help, and other tools' lines among rustc's.
std::string leave_out_silent_diagnostic_lines(std::span<const std::string_view> lines);

}  // namespace zantibrel
