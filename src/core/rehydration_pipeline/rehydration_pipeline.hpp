// RehydrationPipeline: the engine of one decompress call, where restoring starts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary_engine/placeholder_expander.hpp"
#include "core/plugin_dispatcher/call_plugins.hpp"
#include "core/plugin_interface/plugin.hpp"
#include "core/rehydration_pipeline/rehydration_error.hpp"
#include "core/rehydration_pipeline/restore_bound.hpp"
#include "base/utils/result.hpp"
#include "base/utils/stop_check.hpp"
#include "result/compression_output.hpp"
#include "result/dictionary.hpp"
#include "result/token_runs.hpp"

namespace zantibrel {

// Whether the text holds what a restore description says calls for its
// restore step; where not, the step is not asked.
bool calls_for_restore(std::string_view text, const RestoreDescription& description);

// Whether all a restore that ends every line with a line feed would do to
// the text is that: none of its markers or placeholders occurs. The
// rehydration then rewrites the line endings itself, in place, by the rule
// the description names, instead of having the whole text copied.
bool only_rewrites_line_endings(std::string_view text, const RestoreDescription& description);

// What the rehydration does about a restore step for the text: nothing, end
// every line with one line feed itself, or ask the step; and whether the
// text holds the step's own markers (not only placeholders it expands).
// `left_out` where the result does not list the step among those it needs.
enum class StepAction { skipped, lines_ended_with_line_feed, asked };
struct StepDecision {
    StepAction action;
    bool holds_own_markers;
};
StepDecision restore_step_decision(std::string_view text, const RestoreDescription& description, bool left_out);

// How a refusal names a step that is asked for a text: by its plugin where
// the step restores the plugin's own output, so only where the text holds
// the plugin's markers (or the step is asked for every text); a step asked
// for the placeholders alone restores the dictionary's values, which any
// plugin may have written, and the result may hold nothing of its plugin.
std::string refused_step_name(const StepDecision& decision, const Plugin& plugin,
                              const RestoreDescription& description);

// Whether the result lists the restore step among those it needs; a result
// without the list needs every step.
bool needs_restore(const CompressionMetadata& metadata, std::string_view step);

// Turns a compress result back into text: the token walk, the plugins'
// restore steps, the pipeline markers, then the near-duplicate lines. All of
// them share one memo of expanded dictionary values and one work budget. A
// plugin's restore step runs, in registration order, only where the text
// holds what its restore description says calls for it.
class RehydrationPipeline {
public:
    // Keeps the plugins in registration order; a later plugin with the name
    // of an earlier one takes its place.
    RehydrationPipeline(Dictionary dictionary, CallPlugins plugins);

    // Reads the output's tokens, which the pipeline's own dictionary
    // resolves, and the restore steps it lists, if it lists them.
    Result<std::string, RehydrationError> rehydrate(const CompressionOutput& output) const;
    // The same, with the text's measure.
    Result<RestoredText, RehydrationError> rehydrate_measured(const CompressionOutput& output) const;
    // The same, for the tokens as runs (see TokenRuns) and what the result's
    // metadata says.
    Result<RestoredText, RehydrationError> rehydrate_measured(const TokenRuns& tokens,
                                                              const CompressionMetadata& metadata) const;

    const Dictionary& dictionary() const { return dictionary_; }
    // From the next call on, ask `check` after the token walk, before each
    // restore step that runs and before each final stage: where it asks to
    // stop, the call throws CallStopped, and nothing it built is kept. The
    // check must outlive the calls.
    void stop_when(StopCheck& check) { stop_check_ = &check; }

private:
    // A plugin whose restore step may change a text, with what calls for it.
    struct RestoreStep {
        const Plugin* plugin;
        const RestoreDescription* description;
    };

    // The token walk's text, or where the first restore step restores by
    // pieces and the walk can take it on, that step's result, with
    // `steps_done` one.
    Result<std::string, RehydrationError> walk_tokens(const TokenRuns& tokens, const CompressionMetadata& metadata,
                                                      PlaceholderExpander& expander, std::size_t& steps_done) const;
    // The restore of a result whose dictionary has passed the checks of
    // values that name themselves or a placeholder run on; throws
    // ExpansionWithoutEnd where a chain of values cannot be followed to its
    // end.
    Result<RestoredText, RehydrationError> restore_checked(const TokenRuns& tokens,
                                                           const CompressionMetadata& metadata) const;
    // The restore of a text that a few repeats of whole lines make large,
    // each stretch of lines restored once and its result written as often as
    // it stands, or the refusal of a step whose result would pass the
    // bound; none where the text is of another shape, where a stage that
    // runs does not restore line by line, or where a stage refuses it
    // otherwise (the restore of the whole text then tells why).
    std::optional<Result<RestoredText, RehydrationError>> restore_repeated_lines(
        const TokenRuns& tokens, const CompressionMetadata& metadata) const;
    // Runs the restore steps from `first_step` on.
    Result<std::string, RehydrationError> run_plugin_restores(const CompressionMetadata& metadata, std::string text,
                                                              RestoreBudget& budget, std::size_t first_step) const;

    Dictionary dictionary_;
    CallPlugins plugins_;
    std::vector<RestoreStep> restore_steps_;
    StopCheck* stop_check_ = nullptr;
};

}  // namespace zantibrel
