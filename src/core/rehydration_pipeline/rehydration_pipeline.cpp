// The decompress call's engine: the token walk, the plugins' restore steps and the final stages.

#include "core/rehydration_pipeline/rehydration_pipeline.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/utils/fatal_error.hpp"
#include "base/utils/freed_pages.hpp"
#include "core/line_feed_endings/line_feed_endings.hpp"
#include "core/rehydration_pipeline/rehydrate_tokens.hpp"
#include "core/rehydration_pipeline/restore_buffer.hpp"
#include "base/utils/thread_stop_check.hpp"
#include "core/restore_memo/restore_memo.hpp"
#include "core/rehydration_pipeline/restore_bound.hpp"
#include "core/rehydration_pipeline/restore_stages.hpp"

namespace zantibrel {

RehydrationPipeline::RehydrationPipeline(Dictionary dictionary, CallPlugins plugins)
    : dictionary_(std::move(dictionary)), plugins_(std::move(plugins)) {
    const PluginListIndex& index = *plugins_.index;
    restore_steps_.reserve(index.restore_steps.size());
    for (std::size_t position : index.restore_steps) {
        restore_steps_.push_back({plugins_.plugins[position], &index.restores[position]});
    }
}

namespace {

bool holds_any_of(std::string_view text, const std::vector<std::string_view>& markers) {
    return std::ranges::any_of(
        markers, [&](std::string_view marker) { return find_marker(text, marker) != std::string_view::npos; });
}

bool holds_markers_of(std::string_view text, const RestoreDescription& description) {
    return holds_any_of(text, description.markers) || holds_any_of(text, description.placeholders);
}

// Ends the text with a line feed, in its own memory where it has room.
void append_final_line_feed(std::string& text) {
    if (text.size() == text.capacity()) {
        std::string grown = take_restore_buffer(text.size() + 1);
        grown += text;
        keep_replaced_text(std::exchange(text, std::move(grown)));
    }
    text += '\n';
    restore_text_gained_line_feed(text);
}

// Does to the text what a restore that ends every line with one line feed
// would, in the text's own memory: a gigabyte of carriage returns is not
// copied to drop one. Bounded and charged as the copy the restore would
// make; false when that is refused.
bool end_lines_with_line_feed_in_place(std::string& text, FinalCarriageReturn final_cr, RestoreBudget& budget) {
    const bool gains_line_feed = gains_final_line_feed(text);
    if (text.size() + (gains_line_feed ? 1 : 0) > kMaxRestoredBytes) return false;
    if (find_carriage_return(text) != std::string_view::npos && drop_carriage_returns_in_place(text, final_cr) > 0) {
        // Millions of line endings shortened leave much of the text's memory
        // behind, resident while the str is made from it.
        return_spare_pages(text.data() + text.size(), text.capacity() - text.size());
        restore_text_replaced(text);
    }
    if (!budget.charge(text.size() + (gains_line_feed ? 1 : 0))) return false;
    if (gains_line_feed) append_final_line_feed(text);
    return true;
}

// Whether ending every line with one line feed would change the text.
bool lacks_line_feed_endings(std::string_view text) {
    return gains_final_line_feed(text) || find_carriage_return(text) != std::string_view::npos;
}

}  // namespace

bool calls_for_restore(std::string_view text, const RestoreDescription& description) {
    return restore_step_decision(text, description, false).action != StepAction::skipped;
}

bool only_rewrites_line_endings(std::string_view text, const RestoreDescription& description) {
    return description.rewrites_line_endings && !description.always() && !holds_markers_of(text, description);
}

StepDecision restore_step_decision(std::string_view text, const RestoreDescription& description, bool left_out) {
    // Where the step is not asked, the rehydration may still end the lines
    // as the step would have. So it does for a step left out because the
    // input held its markers: the markers were the input's text, the line
    // endings are the result's form.
    const auto lines_ended_or_skipped = [&] {
        const bool ends_lines = description.rewrites_line_endings && lacks_line_feed_endings(text);
        return StepDecision{ends_lines ? StepAction::lines_ended_with_line_feed : StepAction::skipped, false};
    };
    if (left_out) return lines_ended_or_skipped();
    if (description.always()) return {StepAction::asked, false};
    // Each marker is looked for once: its own markers first, as a refusal
    // names the step by them.
    if (holds_any_of(text, description.markers)) return {StepAction::asked, true};
    if (holds_any_of(text, description.placeholders)) return {StepAction::asked, false};
    return lines_ended_or_skipped();
}

std::string refused_step_name(const StepDecision& decision, const Plugin& plugin,
                              const RestoreDescription& description) {
    const bool restores_own_output =
        description.always() ||
        (!description.expands_every_placeholder() && (description.placeholders.empty() || decision.holds_own_markers));
    if (!restores_own_output) return "the placeholder expansion";
    return "the restore step of " + std::string(plugin.name());
}

bool needs_restore(const CompressionMetadata& metadata, std::string_view step) {
    const auto& listed = metadata.restores;
    return !listed || std::ranges::find(*listed, step) != listed->end();
}

namespace {

// The text with its footprint, read.
Result<RestoredText, RehydrationError> measured(std::string text) {
    const TextFootprint footprint = TextFootprint::of(text);
    return RestoredText{std::move(text), footprint};
}

}  // namespace

Result<std::string, RehydrationError> RehydrationPipeline::walk_tokens(const TokenRuns& tokens,
                                                                       const CompressionMetadata& metadata,
                                                                       PlaceholderExpander& expander,
                                                                       std::size_t& steps_done) const {
    steps_done = 0;
    // The first step would be asked about the walk's whole text, as nothing
    // runs before it: asked about the pieces as the walk writes them, it
    // gives the same text without a copy of the whole.
    if (!restore_steps_.empty()) {
        const RestoreStep& first = restore_steps_.front();
        if (first.description->restores_by_pieces && needs_restore(metadata, first.plugin->name())) {
            const PieceRestore restore = [&](std::string_view piece) {
                return first.plugin->decompress(piece, dictionary_);
            };
            // Where no piece changes, the step would have answered
            // "unchanged" for the whole text too.
            if (auto text = rehydrate_restoring_pieces(expander, tokens, restore)) {
                steps_done = 1;
                return std::move(*text);
            }
        }
    }
    return rehydrate_tokens(expander, tokens);
}

Result<std::string, RehydrationError> RehydrationPipeline::run_plugin_restores(const CompressionMetadata& metadata,
                                                                               std::string text, RestoreBudget& budget,
                                                                               std::size_t first_step) const {
    restore_text_replaced(text);
    for (const RestoreStep& step : std::span(restore_steps_).subspan(first_step)) {
        const Plugin* plugin = step.plugin;
        const StepDecision decision =
            restore_step_decision(text, *step.description, !needs_restore(metadata, plugin->name()));
        if (decision.action == StepAction::skipped) continue;
        // Each step may take a pass over hundreds of megabytes.
        stop_if_asked(stop_check_);
        if (decision.action == StepAction::lines_ended_with_line_feed) {
            if (!end_lines_with_line_feed_in_place(text, step.description->final_carriage_return, budget)) {
                return fail(RehydrationError::refused_restore("the ending of every line with a line feed", budget));
            }
            continue;
        }
        // Named before the step runs: a writer may take the text.
        const std::string step_name = refused_step_name(decision, *plugin, *step.description);
        const auto too_large = [&] { return fail(RehydrationError::refused_restore(step_name, budget)); };
        std::optional<std::string> restored;
        const RestoreTextLoan loan(text);
        try {
            restored = plugin->decompress(text, dictionary_);
        } catch (const RestoreLimitExceeded&) {
            return too_large();
        }
        if (!restored) {
            // A writer takes the text only for a step that returns its result.
            if (loan.taken()) throw FatalError("the restore step of " + std::string(plugin->name()) + " lost its text");
            continue;
        }
        if (restored->size() > kMaxRestoredBytes || !budget.charge(restored->size())) return too_large();
        keep_replaced_text(std::exchange(text, std::move(*restored)));
        restore_text_replaced(text);
    }
    return text;
}

Result<std::string, RehydrationError> RehydrationPipeline::rehydrate(const CompressionOutput& output) const {
    auto restored = rehydrate_measured(output);
    if (!restored) return fail(restored.error());
    return std::move(restored.value().text);
}

Result<RestoredText, RehydrationError> RehydrationPipeline::rehydrate_measured(const CompressionOutput& output) const {
    return rehydrate_measured(TokenRuns(output.tokens), output.metadata);
}

Result<RestoredText, RehydrationError> RehydrationPipeline::rehydrate_measured(
    const TokenRuns& tokens, const CompressionMetadata& metadata) const {
    // Expanded pass after pass by every restore step, such a value would
    // grow until the work budget ran out.
    if (const auto self_naming = self_naming_placeholder(dictionary_)) {
        return fail(RehydrationError::self_naming_value(*self_naming));
    }
    if (const auto run_on = run_on_name(dictionary_)) return fail(RehydrationError::run_on_value(*run_on));
    try {
        return restore_checked(tokens, metadata);
    } catch (const ExpansionWithoutEnd& without_end) {
        return fail(RehydrationError{RehydrationError::Kind::DictResolutionFailed, without_end.what()});
    }
}

Result<RestoredText, RehydrationError> RehydrationPipeline::restore_checked(const TokenRuns& tokens,
                                                                            const CompressionMetadata& metadata) const {
    const RestoreBufferScope buffers;
    // The walk and the steps ask the check as they write, too: one of them
    // may write a gigabyte.
    const ScopedStopCheck stops(stop_check_);
    // The pipeline-marker stage looks for its markers through the lists the
    // restore steps made of the text.
    const RestoreMemoScope memo;
    if (auto restored = restore_repeated_lines(tokens, metadata)) return std::move(*restored);
    RestoreBudget budget;
    // No value names itself, so every chain of values comes to an end: it
    // is followed there rather than left after ten passes.
    PlaceholderExpander expander(dictionary_, budget, PlaceholderExpander::Chains::followed_to_their_end);
    const ExpansionScope scope(expander);
    std::size_t steps_done = 0;
    auto text = walk_tokens(tokens, metadata, expander, steps_done);
    if (!text) return fail(text.error());
    stop_if_asked(stop_check_);
    text = run_plugin_restores(metadata, std::move(text).value(), budget, steps_done);
    if (text && needs_restore(metadata, kPipelineMarkersRestore)) {
        stop_if_asked(stop_check_);
        text = restore_pipeline_markers(expander, std::move(text).value());
        if (text) restore_text_replaced(text.value());
    }
    if (!text) return fail(text.error());
    stop_if_asked(stop_check_);
    auto restored = needs_restore(metadata, kNearDuplicatesRestore)
                        ? rebuild_fuzzy_duplicates(expander, std::move(text).value())
                        : measured(std::move(text).value());
    // Each step held its text within the bound as UTF-8; the Python string
    // it becomes may take up to four bytes for each character instead.
    if (!restored) return fail(restored.error());
    if (!restored.value().footprint.within_restore_bound()) {
        return fail(RehydrationError::refused_restore("the restored text", budget));
    }
    return std::move(restored).value();
}

}  // namespace zantibrel
