/*
 * Pins the pipeline's default settings, the rule that picks sequential or parallel work, and the
 * text form of its errors. The defaults are compared field by field, so changing one means
 * changing its expectation here. Errors nest: a pipeline error made from a stream or analyzer
 * error shows its own code first and then the whole display of the inner error.
 */
#include "core/compression_pipeline/pipeline_config.hpp"
#include "core/compression_pipeline/pipeline_error.hpp"

#include <bit>
#include <cstdint>

#include <gtest/gtest.h>

namespace zantibrel {
namespace {

TEST(PipelineConfig, DefaultsAreTheFixedConfiguration) {
    const PipelineConfig config = PipelineConfig::defaults();
    EXPECT_EQ(config.parallel_threshold, 1048576u);
    EXPECT_EQ(config.slicer_mode, PipelineConfig::kParagraphMode);
    // Pins the number behind the named constant, which the line above would not notice changing.
    EXPECT_EQ(config.slicer_mode, 1);
    EXPECT_TRUE(config.suppress_separator_slices);
    // An empty optional, not a zero, stands for the default here.
    EXPECT_FALSE(config.max_input_lines.has_value());
    EXPECT_EQ(config.read_buffer_bytes, 8192u);
    EXPECT_EQ(config.max_line_bytes, 0u);

    EXPECT_EQ(config.dispatcher, (DispatcherConfig{"", 1000, false}));
    EXPECT_EQ(config.log_reorderer, (LogReordererConfig{100000, false, true, true}));

    const ScratchSettings& scratch = config.scratch;
    EXPECT_EQ(scratch.first_limit, 3u);
    EXPECT_EQ(scratch.second_limit, 3u);
    EXPECT_EQ(scratch.third_limit, 3u);
    EXPECT_EQ(scratch.fourth_limit, 3u);
    // Compares the bits of the float, so even a neighbouring value fails.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(scratch.ratio), 0x3F666666u);
}

TEST(PipelineConfig, ChoosesTheSequentialRoad) {
    struct Case {
        std::uint64_t threshold;
        bool reordering;
        std::uint64_t input_bytes;
        bool sequential;
    };
    // The threshold itself is already parallel: 1048575 bytes run sequentially and 1048576 do not.
    // If a threshold of 0 were taken literally, an empty input would not be below it and would go
    // parallel.
    const Case cases[] = {
        {1048576, false, 0, true},
        {1048576, false, 1048575, true},
        {1048576, false, 1048576, false},
        {1048576, true, 50000000, true},  // reordering keeps every input in one stream
        {0, false, 0, true},              // a threshold of 0 acts as 1
        {0, false, 1, false},
        {1, false, 1, false},
    };
    for (const auto& c : cases) {
        // Starts from the defaults and changes just the two settings the rule is tested on, so the
        // other fields are the same in each case.
        PipelineConfig config = PipelineConfig::defaults();
        config.parallel_threshold = c.threshold;
        config.log_reorderer.enabled = c.reordering;
        EXPECT_EQ(config.runs_sequentially(c.input_bytes), c.sequential)
            << c.threshold << " " << c.reordering << " " << c.input_bytes;
    }
}

TEST(PipelineError, DisplaysCodeColonDetail) {
    struct Case {
        PipelineError error;
        std::string expected;
    };
    // With a stream error inside, the display grows from the outside in: E_PIPELINE_STREAM, then
    // E_STREAM_IO, then the detail, joined by colons. A kind without a detail ends at its code
    // with no colon, whereas custom with an empty string keeps its colon. The dictionary case
    // takes its inner code as part of a plain string.
    const Case cases[] = {
        {PipelineError::stream(StreamError::io("No such file or directory (os error 2)")),
         "E_PIPELINE_STREAM:E_STREAM_IO:No such file or directory (os error 2)"},
        {PipelineError::stream(StreamError::utf8("invalid byte")), "E_PIPELINE_STREAM:E_STREAM_UTF8:invalid byte"},
        {PipelineError::stream(StreamError(StreamError::Kind::BinaryDetected)),
         "E_PIPELINE_STREAM:E_STREAM_BINARY_DETECTED"},
        {PipelineError::stream(StreamError(StreamError::Kind::InvalidArgument)),
         "E_PIPELINE_STREAM:E_STREAM_INVALID_ARGUMENT"},
        {PipelineError::slicer("bad mode"), "E_PIPELINE_SLICER:bad mode"},
        {PipelineError::analyzer(AnalyzerError::regex("missing )")), "E_PIPELINE_ANALYZER:E_ANALYZER_REGEX:missing )"},
        {PipelineError::analyzer(AnalyzerError::invalid_config()), "E_PIPELINE_ANALYZER:E_ANALYZER_INVALID_CONFIG"},
        {PipelineError::dispatcher("x"), "E_PIPELINE_DISPATCHER:x"},
        {PipelineError::dictionary("E_DICT_IO:disk"), "E_PIPELINE_DICTIONARY:E_DICT_IO:disk"},
        {PipelineError::dedup("x"), "E_PIPELINE_DEDUP:x"},
        {PipelineError::io("broken pipe"), "E_PIPELINE_IO:broken pipe"},
        {PipelineError::custom("x"), "E_PIPELINE_CUSTOM:x"},
        {PipelineError::custom(""), "E_PIPELINE_CUSTOM:"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error.display(), c.expected);
}

TEST(StreamError, DetailLessVariantsDisplayTheirCodeAlone) {
    struct Case {
        StreamError::Kind kind;
        std::string_view expected;
    };
    // These kinds are built from the kind alone, and their display must not end in a colon.
    const Case cases[] = {
        {StreamError::Kind::BinaryDetected, "E_STREAM_BINARY_DETECTED"},
        {StreamError::Kind::InvalidPath, "E_STREAM_INVALID_PATH"},
        {StreamError::Kind::UnsupportedEncoding, "E_STREAM_UNSUPPORTED_ENCODING"},
        {StreamError::Kind::LineTooLong, "E_STREAM_LINE_TOO_LONG"},
        {StreamError::Kind::InvalidArgument, "E_STREAM_INVALID_ARGUMENT"},
    };
    for (const auto& c : cases) EXPECT_EQ(StreamError(c.kind).display(), c.expected);
}

}  // namespace
}  // namespace zantibrel
