#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/slice/slice_input.hpp"
#include "core/stream_reader/input_source.hpp"
#include "core/stream_reader/line_iter.hpp"
#include "core/text_slicer/text_slicer.hpp"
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

}  // namespace zantibrel::testing
