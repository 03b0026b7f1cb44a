// CompressionPipeline: the engine of one compress call, where compressing starts.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/compression_pipeline/line_repeat_cache.hpp"
#include "core/compression_pipeline/restore_needs.hpp"
#include "core/compression_pipeline/slice_outcomes.hpp"
#include "result/compression_output.hpp"
#include "core/compression_pipeline/pipeline_config.hpp"
#include "core/compression_pipeline/pipeline_error.hpp"
#include "core/log_reorderer/log_reorderer.hpp"
#include "core/observability/pipeline_metrics.hpp"
#include "core/plugin_dispatcher/dispatch_stats.hpp"
#include "core/plugin_dispatcher/plugin_dispatcher.hpp"
#include "core/plugin_interface/plugin.hpp"
#include "core/stream_reader/input_source.hpp"
#include "core/text_slicer/text_slicer.hpp"
#include "core/timestamp_converter/timestamp_converter.hpp"
#include "base/utils/result.hpp"
#include "base/utils/stop_check.hpp"

namespace zantibrel {

// The engine of one compress call: reads the input, slices it, hands every
// slice to the dispatcher and assembles the tokens, the dictionary and the
// statistics. Small inputs run on the caller's thread, large ones in chunks
// on the worker pool.
class CompressionPipeline {
public:
    CompressionPipeline(PipelineConfig config, CallPlugins plugins, PipelineMetrics metrics);
    // A configuration that many pipelines read, built once: a call then
    // neither copies nor frees its settings.
    CompressionPipeline(std::shared_ptr<const PipelineConfig> config, CallPlugins plugins, PipelineMetrics metrics);

    Result<CompressionOutput, PipelineError> compress(std::string_view text);
    // The same for a text the caller knows to be valid UTF-8, which is then
    // not checked again, with the tokens left in the lists they were made
    // in: for a caller that only writes them.
    Result<RunCompressionOutput, PipelineError> compress_valid_utf8_in_runs(std::string_view text) &;
    // The same from a pipeline no later call uses: the texts it keeps for a
    // next call's placeholders go as soon as the dictionary holds them.
    Result<RunCompressionOutput, PipelineError> compress_valid_utf8_in_runs(std::string_view text) &&;
    // What the calls so far measured, among it which plugin took how many slices.
    const PipelineMetrics& metrics() const { return metrics_; }
    // From the next call on, keep what became of every slice (for tests and
    // fuzz targets; the module never asks, so its calls copy nothing).
    void keep_slice_outcomes() { slice_outcomes_.emplace(); }
    // From the next call on, ask `check` between the chunks of a large
    // input and between its stages, and now and then within the long work
    // of one slice or stage: where it asks to stop, the call throws
    // CallStopped. The check must outlive the calls.
    void stop_when(StopCheck& check) { stop_check_ = &check; }
    // The last call's slice outcomes in output order; absent unless kept.
    const SliceOutcomes& slice_outcomes() const { return slice_outcomes_; }

private:
    using Clock = std::chrono::steady_clock;

    struct RoadResult {
        RunTokens tokens;
        std::uint64_t slice_count = 0;
        std::optional<std::string> base_timestamp;
        // Workers took ids in the order they ran: number them afresh.
        bool renumber_placeholders = false;
    };

    RoadResult run_sequential(const InputSource& source);
    RoadResult run_parallel(const InputSource& source);
    // Whether a later call may continue from this one's placeholders.
    enum class NextCalls { may_follow, none };

    RunCompressionOutput run_in_runs(const InputSource& source, NextCalls next_calls);
    RunCompressionOutput assemble(RoadResult road, const InputSource& source, Clock::time_point started,
                                  NextCalls next_calls);

    std::shared_ptr<DictionaryManager> dict_manager_;
    PluginDispatcher dispatcher_;
    std::shared_ptr<const PipelineConfig> config_;
    TextSlicer slicer_;
    PluginContext context_;
    LogReorderer reorderer_;
    TimestampConverter converter_;
    PipelineMetrics metrics_;
    RestoreNeeds restore_needs_;
    SliceOutcomes slice_outcomes_;
    StopCheck* stop_check_ = nullptr;
};

}  // namespace zantibrel
