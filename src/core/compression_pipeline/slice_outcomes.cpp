#include "core/compression_pipeline/slice_outcomes.hpp"

#include <iterator>
#include <utility>

#include "core/plugin_dispatcher/parse_tier.hpp"

namespace zantibrel {

namespace {

bool parsed_in_full(const PluginOutput& output) {
    if (!output.metadata) return false;
    const auto tier = output.metadata->find("parse_tier");
    return tier != output.metadata->end() && tier->second == parse_tier_name(ParseTier::Full);
}

}  // namespace

void record_slice_outcome(SliceOutcomes& outcomes, const SliceInput& slice, const PluginOutput& output) {
    if (!outcomes) return;
    SliceOutcome outcome{std::string(slice.text()), std::nullopt};
    if (parsed_in_full(output)) outcome.plugin_name.emplace(output.plugin_name.value_or(std::string_view()));
    outcomes->push_back(std::move(outcome));
}

void record_repeated_line(SliceOutcomes& outcomes, std::string_view line) {
    if (outcomes) outcomes->push_back(SliceOutcome{std::string(line), std::nullopt});
}

void append_slice_outcomes(SliceOutcomes& outcomes, SliceOutcomes later) {
    if (!outcomes || !later) return;
    outcomes->insert(outcomes->end(), std::make_move_iterator(later->begin()), std::make_move_iterator(later->end()));
}

}  // namespace zantibrel
