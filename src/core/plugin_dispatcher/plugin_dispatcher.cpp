// The plugin dispatcher: choosing the plugin for a slice, running it, and falling back.

#include "core/plugin_dispatcher/plugin_dispatcher.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/dictionary_engine/digit_token_search.hpp"
#include "core/plugin_dispatcher/dispatch_keywords.hpp"
#include "core/plugin_dispatcher/indentation_kept.hpp"
#include "core/plugin_dispatcher/readable_trouble.hpp"
#include "core/plugin_dispatcher/yaml_data_kept.hpp"
#include "base/utils/thread_stop_check.hpp"

namespace zantibrel {

namespace {

// The slice a delegate sees for one text part: the part's text with the
// position and features of the slice it came from.
SliceInput derive_slice(const SliceInput& parent, std::string_view text) {
    SliceInput part = parent.with_text(text);
    part.slice_id = 0;
    return part;
}

// A diff hunk is for the plugins that read diffs: any other would rewrite
// lines that a patch needs as they are.
bool may_take(const Plugin& plugin, const SliceInput& slice) {
    return !slice.in_diff_hunk || plugin.reads_diff_hunks();
}

// Candidates above the threshold, highest confidence first; equal ones keep
// registration order.
void rank_candidates(std::vector<PluginCandidate>& candidates) {
    // Filtering first also drops confidences that are not a number, which
    // keeps the ordering below a strict weak order.
    std::erase_if(candidates, [](const PluginCandidate& c) {
        return !(c.confidence > PluginDispatcher::MIN_CANDIDATE_CONFIDENCE);
    });
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const PluginCandidate& a, const PluginCandidate& b) { return a.confidence > b.confidence; });
}

// Each plugin's detect reads the slice, mostly by byte scans that ask
// nothing: on one huge slice, asking between them is what keeps the stop
// check near.
Detection detect_asking(const Plugin& plugin, const SliceInput& slice) {
    const Detection detection = plugin.detect(slice);
    stop_if_asked_after_reading(slice.text().size());
    return detection;
}

// The text with every placeholder the run's dictionary knows expanded.
std::string with_placeholders_expanded(std::string_view text, const DictionaryManager* manager) {
    if (manager == nullptr) return std::string(text);
    std::string out;
    std::size_t copied = 0;
    for (auto found = find_placeholder_token(text, 0); found; found = find_placeholder_token(text, found->second)) {
        const auto value = manager->text_for_token(text.substr(found->first, found->second - found->first));
        if (!value) continue;
        out.append(text.substr(copied, found->first - copied)).append(*value);
        copied = found->second;
    }
    return out.append(text.substr(copied));
}

// Plugins read and compact the slice as a terminal shows it; a slice that
// none takes comes back as written, its colours whole.
DispatchOutcome passthrough_outcome(const SliceInput& slice, ParseTier tier, std::string_view reason) {
    return {PluginOutput::passthrough(slice.written_text()), tier, reason};
}

}  // namespace

PluginOutput record_dispatch_outcome(PluginOutput output, ParseTier tier, std::string_view reason) {
    output.set_metadata("parse_tier", std::string(parse_tier_name(tier)));
    output.set_metadata("parse_reason", std::string(reason));
    return output;
}

PluginDispatcher::PluginDispatcher(PluginList plugins, DetectPrefilterUse prefilter_use)
    : PluginDispatcher(CallPlugins(std::move(plugins), prefilter_use)) {}

PluginDispatcher::PluginDispatcher(CallPlugins plugins) : plugins_(std::move(plugins)) {}

const Plugin* PluginDispatcher::find_plugin(std::string_view name) const {
    // A repeated name finds the plugin registered last.
    const auto& by_name = plugins_.index->by_name;
    const auto after =
        std::upper_bound(by_name.begin(), by_name.end(), name,
                         [](std::string_view wanted, const auto& entry) { return wanted < entry.first; });
    if (after == by_name.begin() || std::prev(after)->first != name) return nullptr;
    return plugins_.plugins[std::prev(after)->second];
}

PluginOutput PluginDispatcher::dispatch(const SliceInput& slice, const DispatchArguments& args,
                                        StickySlot& sticky) const {
    DispatchOutcome outcome = dispatch_outcome(slice, args, sticky);
    return record_dispatch_outcome(std::move(outcome.output), outcome.tier, outcome.reason);
}

DispatchOutcome PluginDispatcher::dispatch_outcome(const SliceInput& slice, const DispatchArguments& args,
                                                   StickySlot& sticky) const {
    // Every decision reads the slice as a terminal shows it; one the slicer
    // did not make is read so here.
    if (!slice.reads_as_shown()) return dispatch_outcome(slice.as_shown(), args, sticky);
    std::optional<KnownDetection> sticky_detection;
    if (auto output = run_sticky_plugin(slice, args, sticky, sticky_detection)) {
        return {std::move(*output), ParseTier::Full, "sticky_plugin"};
    }
    const std::string_view text = slice.text();
    if (text.size() < QUICK_SKIP_MAX_BYTES && !contains_any_keyword(text)) {
        return passthrough_outcome(slice, ParseTier::Passthrough, "quick_skip_no_keyword");
    }
    std::vector<PluginCandidate> candidates = collect_plugin_candidates(slice, sticky_detection);
    slice.release_lower_text();
    rank_candidates(candidates);
    if (candidates.empty()) {
        return passthrough_outcome(slice, ParseTier::Passthrough, "no_plugin_candidate");
    }
    if (auto outcome = run_candidates(slice, candidates, args, sticky)) return std::move(*outcome);
    return passthrough_outcome(slice, ParseTier::Degraded, "plugin_failed");
}

std::optional<DispatchOutcome> PluginDispatcher::run_candidates(const SliceInput& slice,
                                                                const std::vector<PluginCandidate>& candidates,
                                                                const DispatchArguments& args,
                                                                StickySlot& sticky) const {
    for (const PluginCandidate& candidate : candidates) {
        if (auto output = run_slice_plugin(*candidate.plugin, slice, args)) {
            sticky = candidate.plugin->name();
            return DispatchOutcome{std::move(*output), ParseTier::Full, "plugin_match"};
        }
    }
    return std::nullopt;
}

std::optional<PluginOutput> PluginDispatcher::run_slice_plugin(const Plugin& plugin, const SliceInput& slice,
                                                               const DispatchArguments& args) const {
    std::optional<PluginOutput> output = run_with_delegates(plugin, slice, args, 0);
    if (!output) return std::nullopt;
    // A form that moves the slice's lines off their shared indentation
    // would restore another document: the plugin's form is not used.
    if (!keeps_common_indentation(slice.text(), *output)) return std::nullopt;
    const DictionaryManager* manager = args.context.dict_manager().get();
    const RestoreForReading restore = [&](std::string_view compact) {
        return restored_for_reading(plugin, with_placeholders_expanded(compact, manager), 0);
    };
    if (!keeps_trouble_readable(slice.text(), output->tokens, restore)) return std::nullopt;
    // A document a reader loads comes back loading to the same data, or as
    // written (by the next candidate or none); a piece of one holds no
    // document a form could keep, and comes back as written.
    if (slice.piece_of_yaml_document) {
        if (!restores_as_written(slice.text(), output->tokens, restore)) return std::nullopt;
    } else if (!plugin.judges_its_own_documents() && !keeps_yaml_data_of(slice.text(), output->tokens, restore)) {
        return std::nullopt;
    }
    return output;
}

std::string PluginDispatcher::restored_for_reading(const Plugin& plugin, std::string text, std::uint32_t depth) const {
    static const Dictionary kNoEntries;
    if (auto restored = plugin.decompress(text, kNoEntries)) text = std::move(*restored);
    if (depth == MAX_DELEGATION_DEPTH) return text;
    for (const std::string_view delegate_name : plugin.delegate_plugins()) {
        if (const Plugin* delegate = find_plugin(delegate_name)) {
            text = restored_for_reading(*delegate, std::move(text), depth + 1);
        }
    }
    return text;
}

std::optional<PluginOutput> PluginDispatcher::run_sticky_plugin(const SliceInput& slice, const DispatchArguments& args,
                                                                const StickySlot& sticky,
                                                                std::optional<KnownDetection>& detected) const {
    if (!sticky) return std::nullopt;
    const Plugin* plugin = find_plugin(*sticky);
    if (plugin == nullptr || !may_take(*plugin, slice)) return std::nullopt;
    const Detection detection = detect_asking(*plugin, slice);
    detected = KnownDetection{plugin, detection};
    if (!detection.matched || !(detection.confidence > STICKY_MIN_CONFIDENCE)) return std::nullopt;
    slice.release_lower_text();
    return run_slice_plugin(*plugin, slice, args);
}

std::vector<PluginCandidate> PluginDispatcher::collect_plugin_candidates(
    const SliceInput& slice, const std::optional<KnownDetection>& known) const {
    std::vector<PluginCandidate> candidates;
    const std::vector<const Plugin*>& plugins = plugins_.plugins;
    const DetectPrefilter* prefilter = plugins_.index->prefilter.get();
    const std::vector<bool> asked =
        prefilter ? prefilter->plugins_to_ask(slice.text()) : std::vector<bool>(plugins.size(), true);
    stop_if_asked_after_reading(slice.text().size());
    for (std::size_t position = 0; position < plugins.size(); ++position) {
        const Plugin* plugin = plugins[position];
        if (!asked[position] || !may_take(*plugin, slice)) continue;
        const Detection detection = known && known->plugin == plugin ? known->detection : detect_asking(*plugin, slice);
        if (detection.matched) candidates.push_back({plugin, detection.confidence});
    }
    return candidates;
}

std::optional<PluginOutput> PluginDispatcher::run_with_delegates(const Plugin& plugin, const SliceInput& slice,
                                                                 const DispatchArguments& args,
                                                                 std::uint32_t depth) const {
    if (depth > MAX_DELEGATION_DEPTH || std::ranges::find(declined_, &plugin) != declined_.end()) return std::nullopt;
    std::optional<PluginOutput> output = plugin.process(slice, args.context, args.scratch, args.arena, args.converter);
    if (!output) return std::nullopt;
    for (std::string_view delegate_name : plugin.delegate_plugins()) {
        const Plugin* delegate = find_plugin(delegate_name);
        if (delegate == nullptr) continue;
        if (!delegate_text_tokens(*delegate, *output, slice, args, depth + 1)) break;
    }
    return output;
}

bool PluginDispatcher::delegate_text_tokens(const Plugin& delegate, PluginOutput& output, const SliceInput& slice,
                                            const DispatchArguments& args, std::uint32_t depth) const {
    std::vector<Token> rebuilt;
    rebuilt.reserve(output.tokens.size());
    bool replaced = false;
    const bool gated = !delegate.delegates_on_every_part();
    for (Token& token : output.tokens) {
        // The part views the token's own text, which stays in place until
        // the delegate has finished with it.
        std::optional<PluginOutput> delegated;
        if (token.is_text()) {
            const SliceInput part = derive_slice(slice, token.text_value());
            if (!gated || detect_asking(delegate, part).matched) {
                delegated = run_with_delegates(delegate, part, args, depth);
            } else {
                replaced = true;
            }
        }
        if (!delegated) {
            rebuilt.push_back(std::move(token));
            continue;
        }
        std::move(delegated->tokens.begin(), delegated->tokens.end(), std::back_inserter(rebuilt));
        replaced = true;
    }
    output.tokens = std::move(rebuilt);
    return replaced;
}

std::optional<std::string> PluginDispatcher::first_preprocess_replacement(std::string_view text) const {
    for (const Plugin* plugin : plugins_.plugins) {
        if (auto replacement = plugin->preprocess(text)) return replacement;
        stop_if_asked_after_reading(text.size());
    }
    return std::nullopt;
}

std::optional<std::string> PluginDispatcher::preprocess_input(std::string_view text) const {
    std::optional<std::string> latest;
    for (int round = 0; round < PREPROCESS_ROUNDS; ++round) {
        std::optional<std::string> replacement = first_preprocess_replacement(latest ? *latest : text);
        if (!replacement) break;
        latest = std::move(replacement);
    }
    return latest;
}

}  // namespace zantibrel
