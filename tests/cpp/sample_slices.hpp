#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/plugin_dispatcher/plugin_dispatcher.hpp"
#include "base/slice/slice_input.hpp"
#include "core/stream_reader/input_source.hpp"
#include "core/stream_reader/line_iter.hpp"
#include "core/text_slicer/text_slicer.hpp"
#include "core/timestamp_converter/timestamp_converter.hpp"
#include "plugin_harness.hpp"
#include "sample_files.hpp"

namespace zantibrel::testing {

// The slices the sequential road dispatches for a text: its paragraphs.
inline std::vector<SliceInput> paragraph_slices(const std::string& text) {
    TextSlicer slicer = TextSlicer::with_dict_manager(true, TextSlicer::kParagraphMode, nullptr);
    const InputSource source = InputSource::from_str(text);
    LineIter lines = iter_lines(source);
    std::vector<SliceInput> slices;
    while (std::optional<InputLine> line = lines.next()) {
        for (SliceInput& slice : slicer.push_line(*line)) slices.push_back(std::move(slice));
    }
    for (SliceInput& slice : slicer.finish()) slices.push_back(std::move(slice));
    return slices;
}

// The name of the plugin the dispatcher hands one slice to, or
// `no_plugin` when the slice is passed through; each slice is dispatched on
// its own, as the first of a run.
inline std::string taking_plugin(const PluginDispatcher& dispatcher, const SliceInput& slice,
                                 std::string_view no_plugin = "") {
    PluginHarness harness;
    TimestampConverter converter;
    StickySlot sticky;
    const PluginOutput out =
        dispatcher.dispatch(slice, {harness.context, harness.scratch, harness.arena, converter}, sticky);
    return std::string(out.plugin_name.value_or(no_plugin));
}

}  // namespace zantibrel::testing
