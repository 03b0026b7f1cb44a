#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/slice/slice_input.hpp"
#include "core/stream_reader/input_source.hpp"
#include "core/stream_reader/line_iter.hpp"
#include "core/text_slicer/text_slicer.hpp"

namespace zantibrel::testing {

// A fixture file's bytes.
inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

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
