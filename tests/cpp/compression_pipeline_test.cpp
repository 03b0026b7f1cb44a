/*
 * Runs whole texts through the compression pipeline and, where the text itself matters, back
 * through rehydration. Several tests make two outputs in different ways, with shared or copied
 * settings, checked or known valid input, with or without some plugins, and expect them to be
 * equal. The measured time differs between runs, so it is set to zero on both sides before such a
 * comparison. Each restore reads the dictionary out of the very output it restores.
 */
#include "core/compression_pipeline/compression_pipeline.hpp"

#include <gtest/gtest.h>

#include "core/rehydration_pipeline/rehydration_pipeline.hpp"
#include "base/utils/fatal_error.hpp"
#include "plugins/registry.hpp"
#include "result/result_json_writer.hpp"

namespace zantibrel {
namespace {

CompressionOutput compress_with(PipelineConfig config, std::string_view text) {
    CompressionPipeline pipeline(std::move(config), builtin_plugins(), PipelineMetrics(MetricsSettings{}));
    auto result = pipeline.compress(text);
    EXPECT_TRUE(result.ok());
    return std::move(result).value();
}

// The rehydrator is built on the dictionary that this output carries, so nothing else of the
// compressing pipeline is needed. A failed restore gives an empty text, which then also fails the
// caller's comparison with a non-empty one.
std::string restore(const CompressionOutput& output) {
    const RehydrationPipeline pipeline(output.dictionary, builtin_plugins());
    auto text = pipeline.rehydrate(output);
    EXPECT_TRUE(text.ok());
    return text.ok() ? text.value() : std::string();
}

PipelineConfig reordering_config() {
    PipelineConfig config = PipelineConfig::defaults();
    config.log_reorderer.enabled = true;
    return config;
}

constexpr std::string_view kInterleavedTargets =
    "[beta] compiling\n"
    "[alpha] compiling\n"
    "[beta] linking\n"
    "[alpha] linking\n";

TEST(CompressionPipeline, ReorderingGroupsInterleavedTargets) {
    const CompressionOutput output = compress_with(reordering_config(), kInterleavedTargets);
    // Restoring does not undo the reordering: the text comes back grouped, with alpha first
    // although beta opens the input. Within a group the lines keep their order, compiling before
    // linking.
    EXPECT_EQ(restore(output), "[alpha] compiling\n[alpha] linking\n[beta] compiling\n[beta] linking\n");
    EXPECT_EQ(output.metadata.slice_count, 4u);
}

TEST(CompressionPipeline, ReorderingOffKeepsInputOrder) {
    const CompressionOutput output = compress_with(PipelineConfig::defaults(), kInterleavedTargets);
    EXPECT_EQ(restore(output), kInterleavedTargets);
}

TEST(CompressionPipeline, PipelinesSharingOneConfigurationEachGiveTheCopysResult) {
    // Reordering and line mode both change the result, so a pipeline that
    // read any other settings than the shared ones would differ.
    PipelineConfig settings = reordering_config();
    settings.slicer_mode = PipelineConfig::kLineMode;
    const auto shared = std::make_shared<const PipelineConfig>(settings);
    CompressionOutput expected = compress_with(settings, kInterleavedTargets);
    expected.metadata.processing_time_ms = 0;
    // The second round shows that a run leaves nothing behind in the shared settings that would
    // alter the next. The expected output came from a copy and from the other plugin list, so the
    // two lists must agree here as well.
    for (int call = 0; call < 2; ++call) {
        CompressionPipeline pipeline(shared, builtin_call_plugins(), PipelineMetrics(MetricsSettings{}));
        CompressionOutput actual = pipeline.compress(kInterleavedTargets).value();
        actual.metadata.processing_time_ms = 0;
        EXPECT_EQ(actual, expected) << "call " << call;
    }
    EXPECT_EQ(restore(expected), "[alpha] compiling\n[alpha] linking\n[beta] compiling\n[beta] linking\n");
}

TEST(CompressionPipeline, AKnownValidTextGivesTheCheckedTextsResult) {
    const std::string texts[] = {
        "",
        std::string(kInterleavedTargets),
        "caf\xC3\xA9 \xE2\x82\xAC at /home/user/project/src/main.c:12\r\nerror: \xF0\x9F\x98\x80 failed\n",
    };
    for (const std::string& text : texts) {
        CompressionPipeline checked(PipelineConfig::defaults(), builtin_plugins(), PipelineMetrics(MetricsSettings{}));
        CompressionPipeline known(PipelineConfig::defaults(), builtin_plugins(), PipelineMetrics(MetricsSettings{}));
        CompressionOutput expected = checked.compress(text).value();
        // This call returns its result in runs, which are gathered into a plain output so that the
        // two can be compared. The inputs must be valid UTF-8; the last one holds characters of
        // two, three and four bytes.
        CompressionOutput actual = known.compress_valid_utf8_in_runs(text).value().gathered();
        expected.metadata.processing_time_ms = actual.metadata.processing_time_ms = 0;
        EXPECT_EQ(actual, expected) << text;
    }
}

TEST(CompressionPipeline, LineModeAddsALineFeedAfterEveryBrokenLine) {
    PipelineConfig config = PipelineConfig::defaults();
    config.slicer_mode = PipelineConfig::kLineMode;
    struct Case {
        std::string_view text;
        std::string_view restored;
    };
    // The code restore, run over every restored text, ends every line with a line feed.
    const Case cases[] = {{"one\ntwo", "one\ntwo\n"}, {"one\ntwo\n", "one\ntwo\n"}};
    // Both texts come back as the same eight bytes, so line mode does not keep whether the last
    // line was ended.
    for (const Case& c : cases) {
        EXPECT_EQ(restore(compress_with(config, c.text)), c.restored) << c.text;
    }
}

TEST(CompressionPipeline, RuleDrivenPluginsWithoutRulesChangeNothing) {
    const std::string text =
        "[2026-01-02T03:04:05Z] ERROR failed to open /srv/app/config/settings.yaml\n"
        "Traceback (most recent call last):\n  File \"/srv/app/main.py\", line 3\n\n"
        "warning: deprecated flag -Wno-unused-parameter in /srv/app/build/CMakeLists.txt\n";
    PluginList without_rules;
    for (auto& plugin : builtin_plugins()) {
        // The two plugins are picked out by name, and the others keep their order. If one of them
        // were renamed it would stay in the reference list, and the test would no longer show that
        // it changes nothing.
        if (plugin->name() != "static_rule" && plugin->name() != "template_driven") {
            without_rules.push_back(std::move(plugin));
        }
    }
    CompressionPipeline reference(PipelineConfig::defaults(), std::move(without_rules),
                                  PipelineMetrics(MetricsSettings{}));
    CompressionOutput expected = reference.compress(text).value();
    CompressionOutput actual = compress_with(PipelineConfig::defaults(), text);
    expected.metadata.processing_time_ms = actual.metadata.processing_time_ms = 0;
    EXPECT_EQ(actual, expected);
}

TEST(CompressionPipeline, EmptyInputGivesAnEmptyResult) {
    const CompressionOutput output = compress_with(PipelineConfig::defaults(), "");
    EXPECT_TRUE(output.tokens.empty());
    EXPECT_EQ(output.metadata.slice_count, 0u);
    EXPECT_EQ(output.metadata.original_size, 0u);
    EXPECT_FALSE(output.metadata.base_timestamp.has_value());
}

// A refused analyzer configuration is the pipeline's own: it fails when the
// pipeline is made, whichever road the input would take.
TEST(CompressionPipeline, RefusedAnalyzerSettingsFailWhenThePipelineIsMade) {
    // A tiny threshold and the default one. No text is compressed, so the error can only come from
    // making the pipeline.
    const std::uint64_t thresholds[] = {1, 1048576};
    for (const std::uint64_t threshold : thresholds) {
        PipelineConfig config = PipelineConfig::defaults();
        config.parallel_threshold = threshold;
        config.analyzer.rules[0].confidence = -1.0f;
        try {
            CompressionPipeline pipeline(std::move(config), builtin_plugins(), PipelineMetrics(MetricsSettings{}));
            // Records the failure without leaving the test, so that the second threshold is still
            // tried.
            ADD_FAILURE() << "threshold " << threshold << ": a refused configuration must be fatal";
        } catch (const FatalError& error) {
            EXPECT_STREQ(error.what(), "E_PIPELINE_ANALYZER_INIT") << threshold;
        }
    }
}

// The defaults are built once; a caller's changes stay in its own copy.
TEST(CompressionPipeline, DefaultSettingsAreFreshForEveryCaller) {
    PipelineConfig changed = PipelineConfig::defaults();
    changed.parallel_threshold = 7;
    changed.analyzer.rules.clear();
    const PipelineConfig fresh = PipelineConfig::defaults();
    EXPECT_EQ(fresh.parallel_threshold, 1048576u);
    EXPECT_EQ(fresh.analyzer.rules.size(), 8u);
}

}  // namespace
}  // namespace zantibrel

namespace zantibrel {
namespace {

// Lines with paths and repeats, so that the result holds placeholders,
// references and texts, on both roads.
std::string mixed_log(std::size_t lines) {
    std::string text;
    for (std::size_t i = 0; i < lines; ++i) {
        // Only forty module numbers occur, so in 3000 lines each path comes back 75 times, while
        // each step note below has a number of its own.
        text += "gcc -c /usr/src/app/module_" + std::to_string(i % 40) + ".c -o build/module_" +
                std::to_string(i % 40) + ".o\n";
        if (i % 5 == 0) text += "note: step " + std::to_string(i) + " done\n";
        if (i % 9 == 0) text += "warning: unused variable 'x'\n";
    }
    return text;
}

// A caller that leaves the runs of Text tokens to the writer gets the same
// written result as one whose pipeline merges them.
TEST(CompressionPipeline, TextRunsLeftToTheWriterGiveTheSameResult) {
    const std::string text = mixed_log(3000);
    // At over 150,000 bytes the text lies above the first threshold and far below the second, 2 to
    // the power of 40, so the loop takes both roads.
    for (const std::uint64_t threshold : {std::uint64_t{1}, std::uint64_t{1} << 40}) {
        PipelineConfig merging = PipelineConfig::defaults();
        merging.parallel_threshold = threshold;
        merging.min_chunk_bytes = 4096;
        PipelineConfig leaving = merging;
        leaving.merges_text_runs = false;
        CompressionOutput merged = compress_with(merging, text);
        CompressionOutput left = compress_with(leaving, text);
        merged.metadata.processing_time_ms = left.metadata.processing_time_ms = 0;
        EXPECT_EQ(write_compression_output(left), write_compression_output(merged)) << threshold;
        // Proves that the setting took effect: left unmerged, neighbouring Text tokens stay apart
        // and the list is longer. Without this check the equality above could hold trivially.
        EXPECT_GT(left.tokens.size(), merged.tokens.size()) << threshold;
    }
}

}  // namespace
}  // namespace zantibrel
