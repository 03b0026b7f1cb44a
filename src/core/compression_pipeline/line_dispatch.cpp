#include "core/compression_pipeline/line_dispatch.hpp"

#include <chrono>
#include <utility>

#include "core/compression_pipeline/slice_joining.hpp"

namespace zantibrel {

void LineDispatch::slice(const SliceInput& slice, const DispatchArguments& args, StickySlot& sticky) const {
    const auto started = std::chrono::steady_clock::now();
    PluginOutput output = dispatcher.dispatch(slice, args, sticky);
    stats.record(output, std::chrono::steady_clock::now() - started, 1, slice.slice_id);
    record_slice_outcome(outcomes, slice, output);
    append_slice_tokens(tokens, std::move(output.tokens));
}

}  // namespace zantibrel
