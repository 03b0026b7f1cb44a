// The compress call's engine: its sequential and parallel roads and the assembly of the result.

#include "core/compression_pipeline/compression_pipeline.hpp"

#include "core/content_analyzer/content_analyzer.hpp"

#include <algorithm>
#include <memory_resource>

#include "core/compression_pipeline/chunk_worker.hpp"
#include "core/compression_pipeline/line_dispatch.hpp"
#include "core/compression_pipeline/placeholder_renumbering.hpp"
#include "core/compression_pipeline/slice_joining.hpp"
#include "core/compression_pipeline/unreferenced_entries.hpp"
#include "core/plugin_dispatcher/report_dispatch_stats.hpp"
#include "core/plugin_dispatcher/token_merging.hpp"
#include "core/stream_reader/chunk_splitter.hpp"
#include "core/stream_reader/line_iter.hpp"
#include "base/utils/ansi.hpp"
#include "base/utils/freed_growth.hpp"
#include "base/utils/freed_pages.hpp"
#include "base/utils/parallel_for_asking.hpp"
#include "base/utils/released_list.hpp"
#include "base/utils/thread_stop_check.hpp"
#include "base/utils/worker_pool.hpp"

namespace zantibrel {

namespace {

std::uint64_t whole_milliseconds(std::chrono::steady_clock::duration elapsed) {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

// The chunks are cut as if for this many workers, whatever the pool has:
// where a chunk ends changes how its lines are sliced, and the result must
// not depend on the machine. More chunks than workers also keep every
// worker busy until the end.
constexpr std::size_t kChunkShares = 32;
// A call's stages run on at most this many workers, however many cores the
// machine has. A chunk being compressed holds its own entries and working
// memory, a few times its input, until it hands its entries to the call's
// manager, and each worker's freed memory stays in an allocator heap of its
// own between the stages: on a machine of 32 cores a large input's entries
// were held about twice and a hundred megabytes more stayed freed but
// resident. This many keep a call within about three times its input on any
// machine.
constexpr int kMostWorkersOfACall = 8;

}  // namespace

CompressionPipeline::CompressionPipeline(PipelineConfig config, CallPlugins plugins, PipelineMetrics metrics)
    : CompressionPipeline(std::make_shared<const PipelineConfig>(std::move(config)), std::move(plugins),
                          std::move(metrics)) {}

CompressionPipeline::CompressionPipeline(std::shared_ptr<const PipelineConfig> config, CallPlugins plugins,
                                         PipelineMetrics metrics)
    : dict_manager_(std::make_shared<DictionaryManager>()),
      dispatcher_(std::move(plugins)),
      config_(std::move(config)),
      slicer_(TextSlicer::with_dict_manager(config_->suppress_separator_slices, config_->slicer_mode, dict_manager_)),
      context_(dict_manager_),
      reorderer_(config_->log_reorderer),
      metrics_(std::move(metrics)) {
    // No result reads the analyzer's verdict, so no slice is analyzed and no
    // analyzer is built: its settings are only checked, so that a bad
    // configuration fails when the pipeline is made.
    ContentAnalyzer::check_or_fatal(config_->analyzer);
}

Result<CompressionOutput, PipelineError> CompressionPipeline::compress(std::string_view text) {
    const InputSource source = InputSource::from_str(text);
    return run_in_runs(source, NextCalls::may_follow).gathered();
}

Result<RunCompressionOutput, PipelineError> CompressionPipeline::compress_valid_utf8_in_runs(std::string_view text) & {
    InputSource source = InputSource::from_str(text);
    source.mark_valid_utf8();
    return run_in_runs(source, NextCalls::may_follow);
}

Result<RunCompressionOutput, PipelineError> CompressionPipeline::compress_valid_utf8_in_runs(std::string_view text) && {
    InputSource source = InputSource::from_str(text);
    source.mark_valid_utf8();
    return run_in_runs(source, NextCalls::none);
}

RunCompressionOutput CompressionPipeline::run_in_runs(const InputSource& source, NextCalls next_calls) {
    // The long work of one slice or stage asks the check too, on this thread
    // and on each worker for its chunks.
    const ScopedStopCheck asked_within_work(stop_check_);
    metrics_.set_input_bytes(source.size());
    metrics_.start_stage("compression_pipeline");
    const auto started = Clock::now();
    if (slice_outcomes_) slice_outcomes_->clear();
    dict_manager_->avoid_placeholders_of(source.text());
    // The plugins read the input as a terminal shows it: a marker that its
    // escape sequences part in the input shows whole to them.
    std::string shown_input;
    restore_needs_ = restore_needs(shown_text(source.text(), shown_input), dispatcher_.plugins());
    release_list(shown_input);
    dispatcher_.decline(restore_needs_.declined);
    converter_.set_shortens_pipeline_tag(!restore_needs_.keeps_pipeline_tag);
    return run_on_at_most(kMostWorkersOfACall, [&] {
        // A coloured text takes the road its twin without colour takes.
        RoadResult road =
            config_->runs_sequentially(shown_size(source.text())) ? run_sequential(source) : run_parallel(source);
        return assemble(std::move(road), source, started, next_calls);
    });
}

CompressionPipeline::RoadResult CompressionPipeline::run_sequential(const InputSource& source) {
    converter_.reset();
    std::pmr::monotonic_buffer_resource arena;
    DispatchStats stats;
    RoadResult road;
    std::vector<Token> tokens;
    metrics_.start_stage("plugin_dispatcher");
    const bool line_mode = config_->slicer_mode == PipelineConfig::kLineMode;
    const bool reordering = config_->log_reorderer.enabled;
    const LineDispatch dispatch{dispatcher_, stats, tokens, slice_outcomes_};
    const auto handle_slice = [&](const SliceInput& slice) {
        PluginScratch scratch(config_->scratch);
        // Every slice of this road starts with an empty sticky slot.
        StickySlot sticky;
        dispatch.slice(slice, {context_, scratch, arena, converter_}, sticky);
        // Nothing a slice leaves points into the arena (its tokens own their
        // texts), so what it placed there goes before the next slice: kept
        // for the whole input, the arena would hold every slice's at once.
        arena.release();
    };
    const auto slice_line = [&](const InputLine& line, bool line_break) {
        dispatch.line(slicer_, line, line_break, handle_slice);
    };
    std::uint64_t released_lines = 0;

    const std::vector<InputChunk> chunks = split_chunks(source, 1);
    // Every chunk is preprocessed before any is sliced, so that the words
    // preprocessing makes are kept apart from before any id is handed out.
    std::vector<std::optional<std::string>> preprocessed(chunks.size());
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        preprocessed[i] = dispatcher_.preprocess_input(chunks[i].text());
        if (preprocessed[i]) dict_manager_->avoid_placeholders_of(*preprocessed[i]);
    }
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const InputChunk& chunk = chunks[i];
        std::optional<std::string>& replaced = preprocessed[i];
        // An untouched chunk is read where it stands: the caller's text
        // outlives the call, and a copy would hold the input twice.
        const InputSource chunk_source =
            replaced ? InputSource::from_str_owned(std::move(*replaced)) : InputSource::from_str(chunk.text());
        const std::string_view chunk_text = chunk_source.text();
        // The splitter checked the chunk whole; what preprocessing wrote it did not.
        LineIter lines = iter_lines(chunk_source, replaced ? LineUtf8Check::each_line : LineUtf8Check::done_before);
        while (std::optional<InputLine> line = lines.next()) {
            const bool followed_by_break = line->byte_offset + line->text().size() < chunk_text.size();
            line->byte_offset += chunk.start_offset;
            line->line_number += chunk.first_line_number - 1;
            line->source = chunk.source;
            ++road.slice_count;
            if (!reordering) {
                slice_line(*line, line_mode && followed_by_break);
                continue;
            }
            for (std::string& text : reorderer_.push_line(std::string(line->text()))) {
                slice_line(InputLine{MaybeOwnedText(std::move(text)), line->byte_offset,
                                     chunk.first_line_number + released_lines, chunk.source},
                           false);
                ++released_lines;
            }
        }
    }
    if (reordering) {
        for (std::string& text : reorderer_.flush_all()) {
            ++released_lines;
            slice_line(InputLine{MaybeOwnedText(std::move(text)), 0, released_lines, nullptr}, false);
        }
    }
    for (const SliceInput& slice : slicer_.finish()) handle_slice(slice);
    metrics_.stop_stage("plugin_dispatcher");
    report_dispatch_stats(stats, metrics_);
    metrics_.add_lines_read(road.slice_count);
    road.base_timestamp = converter_.base_timestamp();
    road.tokens = RunTokens(std::move(tokens));
    return road;
}

CompressionPipeline::RoadResult CompressionPipeline::run_parallel(const InputSource& source) {
    const std::vector<InputChunk> chunks = split_chunks(source, kChunkShares, config_->min_chunk_bytes);
    // A call's only chunk interns straight into the call's manager where
    // that gives the ids a manager of its own would: one that interns all
    // of a large line's entries would otherwise hold them twice at its end.
    const ChunkInputs inputs{dict_manager_,
                             config_->scratch,
                             config_->suppress_separator_slices,
                             config_->slicer_mode,
                             dispatcher_,
                             config_->slicer_mode == PipelineConfig::kLineMode,
                             !restore_needs_.keeps_pipeline_tag,
                             slice_outcomes_.has_value(),
                             chunks.size() == 1 && dict_manager_->has_given_no_id()};
    // Each worker writes only its own slot, so the results stand in chunk
    // order however the workers finish. An exception on a worker cancels the
    // rest and is thrown again here, on the caller's thread.
    metrics_.start_stage("plugin_dispatcher");
    std::vector<PreparedChunk> prepared(chunks.size());
    parallel_for_asking(chunks.size(), [&](std::size_t i) {
        const ScopedStopCheck asked_within_chunk(stop_check_);
        stop_if_asked(stop_check_);
        prepared[i] = prepare_chunk(chunks[i], dispatcher_);
    });
    // Which occurrence of a line comes first is decided by input order, from
    // the hashes the workers made.
    decide_repeats(prepared);
    read_cuts_inside_documents(prepared);
    // In chunk order, before any chunk hands out an id.
    for (const PreparedChunk& chunk : prepared) {
        if (chunk.replaced) dict_manager_->avoid_placeholders_of(*chunk.replaced);
    }
    stop_if_asked(stop_check_);
    std::vector<ChunkResult> results(chunks.size());
    // The chunks free about as much as their input: what they leave
    // resident stays within a step of it, and a large input, whose chunks
    // free more, walks the free lists no more often.
    FreedGrowth freed(freed_step_for(source.size()));
    parallel_for_asking(chunks.size(), [&](std::size_t i) {
        const ScopedStopCheck asked_within_chunk(stop_check_);
        stop_if_asked(stop_check_);
        results[i] = compress_chunk(chunks[i], prepared[i], inputs);
        // The tokens own their texts: the preprocessed chunk can go now.
        prepared[i] = PreparedChunk{};
        // A chunk leaves its working memory (its manager's room, its parse
        // trees, its slices) freed among pages still in use: the tokens and
        // the entries the call's manager took in. The next chunks' larger
        // blocks do not fit those holes, so the leavings add up beside the
        // call's growing entries unless they go back.
        freed.return_freed_pages_past_step();
    });
    for (ChunkResult& result : results) {
        report_dispatch_stats(result.stats, metrics_);
        append_slice_outcomes(slice_outcomes_, std::move(result.outcomes));
    }
    metrics_.stop_stage("plugin_dispatcher");
    // The chunks' working memory is gone; what stays is their tokens.
    return_freed_pages();

    RoadResult road;
    std::vector<std::vector<Token>> chunk_tokens;
    chunk_tokens.reserve(results.size());
    for (ChunkResult& result : results) {
        if (!road.base_timestamp && result.timestamp_base) {
            road.base_timestamp = format_rfc3339(*result.timestamp_base);
        }
        chunk_tokens.push_back(std::move(result.tokens));
    }
    // A chunk's last line has no line break of its own.
    road.tokens = join_chunk_tokens(std::move(chunk_tokens));
    road.renumber_placeholders = true;
    // What is left (the dictionary and its renumbering) is long for an
    // input of many distinct words.
    stop_if_asked(stop_check_);
    return road;
}

RunCompressionOutput CompressionPipeline::assemble(RoadResult road, const InputSource& source,
                                                   Clock::time_point started, NextCalls next_calls) {
    RunCompressionOutput output;
    output.tokens = config_->merges_text_runs ? RunTokens(merge_adjacent_text_tokens(std::move(road.tokens).gathered()))
                                              : std::move(road.tokens);
    metrics_.set_output_size_estimate(estimate_output_size(output.tokens));
    // The rest of the call, building the dictionary first, only reads the
    // manager's entries: the room that finds them goes before the
    // dictionary's copies of them are made.
    dict_manager_->release_lookup();
    SectionEntries sections =
        next_calls == NextCalls::none ? dict_manager_->take_section_entries() : dict_manager_->build_section_entries();
    if (road.renumber_placeholders) {
        // The lookup and what building the dictionary held go back before
        // the renumbering's lists are made: left to the allocator, they
        // would sit in holes the larger lists do not fit.
        return_freed_pages();
        renumber_placeholders(output, std::move(sections), dict_manager_->avoided_placeholders());
    } else {
        // Renumbering drops them on the other road.
        drop_unreferenced_entries(output, std::move(sections));
    }
    output.metadata.original_size = source.size();
    output.metadata.slice_count = road.slice_count;
    output.metadata.processing_time_ms = whole_milliseconds(Clock::now() - started);
    output.metadata.base_timestamp = std::move(road.base_timestamp);
    output.metadata.restores = restore_needs_.restores;
    metrics_.stop_stage("compression_pipeline");
    return output;
}

}  // namespace zantibrel
