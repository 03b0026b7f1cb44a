// SliceOutcome: what became of one slice, kept where a caller asks for it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/plugin_dispatcher/plugin_dispatcher.hpp"
#include "base/slice/slice_input.hpp"

namespace zantibrel {

// What became of one slice: its text as the dispatcher received it (after
// preprocessing and slicing), and the name of the plugin that claimed it,
// absent when the slice passed through unclaimed. A line the parallel road
// sends as a reference to its first occurrence stands as an unclaimed slice
// of its own.
struct SliceOutcome {
    std::string text;
    std::optional<std::string> plugin_name;

    bool claimed() const { return plugin_name.has_value(); }
    bool operator==(const SliceOutcome&) const = default;
};

// The outcomes of a run's slices in output order, kept only where a caller
// asks for them (a test or a fuzz target checking that unclaimed text comes
// back); absent, nothing is recorded and nothing is copied.
using SliceOutcomes = std::optional<std::vector<SliceOutcome>>;

// Adds the slice's outcome when outcomes are kept. A slice counts as claimed
// when the dispatcher labels its output with a full parse by some plugin;
// a passed-through or degraded slice is unclaimed.
void record_slice_outcome(SliceOutcomes& outcomes, const SliceInput& slice, const DispatchOutcome& outcome);

// Adds a repeated line that went out as a reference, when outcomes are kept.
void record_repeated_line(SliceOutcomes& outcomes, std::string_view line);

// Appends a later chunk's outcomes, so that a run's list keeps input order.
void append_slice_outcomes(SliceOutcomes& outcomes, SliceOutcomes later);

}  // namespace zantibrel
