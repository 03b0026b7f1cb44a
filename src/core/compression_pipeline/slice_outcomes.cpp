// Recording what became of each slice, repeated lines included, and joining chunks' records.

#include "core/compression_pipeline/slice_outcomes.hpp"

#include <iterator>
#include <utility>

#include "core/plugin_dispatcher/parse_tier.hpp"

namespace zantibrel {

void record_slice_outcome(SliceOutcomes& outcomes, const SliceInput& slice, const DispatchOutcome& outcome) {
    // Leaves before the slice's text is copied, so a run that keeps no outcomes pays nothing for
    // it.
    if (!outcomes) return;
    SliceOutcome record{std::string(slice.written_text()), std::nullopt};
    if (outcome.tier == ParseTier::Full) {
        // A full parse without a plugin name still sets the optional, to an empty name, so
        // claimed() stays true.
        record.plugin_name.emplace(outcome.output.plugin_name.value_or(std::string_view()));
    }
    outcomes->push_back(std::move(record));
}

void record_repeated_line(SliceOutcomes& outcomes, std::string_view line) {
    if (outcomes) outcomes->push_back(SliceOutcome{std::string(line), std::nullopt});
}

// If either side keeps no outcomes, nothing is added; otherwise the strings are moved out of
// `later`, which this function owns.
void append_slice_outcomes(SliceOutcomes& outcomes, SliceOutcomes later) {
    if (!outcomes || !later) return;
    outcomes->insert(outcomes->end(), std::make_move_iterator(later->begin()), std::make_move_iterator(later->end()));
}

}  // namespace zantibrel
