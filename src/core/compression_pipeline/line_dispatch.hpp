// LineDispatch: where one road's slices go, with the stats, tokens and outcomes they leave.
#pragma once

#include <vector>

#include "core/plugin_dispatcher/dispatch_arguments.hpp"
#include "core/plugin_dispatcher/dispatch_stats.hpp"
#include "core/plugin_dispatcher/plugin_dispatcher.hpp"
#include "core/compression_pipeline/slice_outcomes.hpp"
#include "core/text_slicer/text_slicer.hpp"
#include "result/token.hpp"

namespace zantibrel {

// Where one road's slices go: the dispatcher, the stats it keeps, the
// tokens it writes and, where a caller asks, each slice's outcome. The sequential road and every chunk worker write
// their lines through this one loop.
struct LineDispatch {
    const PluginDispatcher& dispatcher;
    DispatchStats& stats;
    std::vector<Token>& tokens;
    SliceOutcomes& outcomes;

    // Dispatches one slice, records what it took and what became of it, and
    // appends its tokens.
    void slice(const SliceInput& slice, const DispatchArguments& args, StickySlot& sticky) const;

    // One line through the slicer: each slice it completes goes to
    // `handle_slice` (which calls `slice` with the road's own scratch and
    // sticky slot), then, when `line_break` is set, the line's break.
    template <class HandleSlice>
    void line(TextSlicer& slicer, const InputLine& line, bool line_break, const HandleSlice& handle_slice) const {
        for (const SliceInput& slice : slicer.push_line(line)) handle_slice(slice);
        if (line_break) tokens.push_back(Token::text("\n"));
    }
};

}  // namespace zantibrel
