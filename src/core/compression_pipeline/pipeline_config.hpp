// PipelineConfig: every setting of the compression pipeline as one plain value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/compression_pipeline/dispatcher_config.hpp"
#include "core/log_reorderer/log_reorderer_config.hpp"
#include "core/content_analyzer/content_analyzer_config.hpp"
#include "core/plugin_interface/scratch_settings.hpp"
#include "core/stream_reader/chunk_splitter.hpp"

namespace zantibrel {

// Every setting of the compression pipeline, as one plain value that the
// pipeline copies, or shares read-only with other pipelines. The module
// always runs on `defaults()`, built once and shared by every call.
struct PipelineConfig {
    // Slicer modes.
    static constexpr std::uint8_t kLineMode = 0;
    static constexpr std::uint8_t kParagraphMode = 1;
    static constexpr std::uint8_t kAutomaticMode = 2;

    ContentAnalyzerConfig analyzer;
    DispatcherConfig dispatcher;
    LogReordererConfig log_reorderer;
    ScratchSettings scratch;
    // Inputs of fewer bytes than this take the sequential road.
    std::uint64_t parallel_threshold = 1048576;
    // The parallel road's chunks aim at no fewer bytes than this.
    std::size_t min_chunk_bytes = kMinChunkTarget;
    bool suppress_separator_slices = true;
    // Whether each run of Text tokens in the result becomes one token. A
    // caller that only writes the result as JSON leaves the runs to the
    // writer, which writes them the same way without a gathered copy.
    bool merges_text_runs = true;
    std::uint8_t slicer_mode = kParagraphMode;
    // Carried for callers that build their own configuration; the pipeline
    // reads none of these three.
    std::optional<std::uint64_t> max_input_lines;
    std::uint64_t read_buffer_bytes = 8192;
    std::uint64_t max_line_bytes = 0;

    static PipelineConfig defaults();

    // Whether an input of this size is compressed on the caller's thread.
    // Reordering needs the lines in one stream, so it forces that road; a
    // threshold of 0 acts as 1, so that only the empty input qualifies.
    bool runs_sequentially(std::uint64_t input_bytes) const;
};

}  // namespace zantibrel
