// Handing one slice to the dispatcher and keeping its tokens, stats and outcome.

#include "core/compression_pipeline/line_dispatch.hpp"

#include <chrono>
#include <memory>
#include <utility>

#include "core/compression_pipeline/run_on_names.hpp"
#include "core/compression_pipeline/slice_joining.hpp"

namespace zantibrel {

void LineDispatch::slice(const SliceInput& slice, const DispatchArguments& args, StickySlot& sticky) const {
    const auto started = std::chrono::steady_clock::now();
    // The labels are counted as they come, never written into the output.
    DispatchOutcome outcome = dispatcher.dispatch_outcome(slice, args, sticky);
    // A compact form that names an entry where what follows runs on would
    // restore as another name: the slice stays as written.
    const std::shared_ptr<DictionaryManager>& manager = args.context.dict_manager();
    if (manager && names_an_entry_run_on(outcome.output.tokens, *manager)) {
        outcome = {PluginOutput::passthrough(slice.written_text()), ParseTier::Degraded, "name_run_on"};
    }
    stats.record(outcome.output.plugin_name, parse_tier_name(outcome.tier), outcome.reason,
                 std::chrono::steady_clock::now() - started, 1, slice.slice_id);
    record_slice_outcome(outcomes, slice, outcome);
    append_slice_tokens(tokens, std::move(outcome.output.tokens));
}

}  // namespace zantibrel
