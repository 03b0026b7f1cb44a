// PluginDispatcher: hands each slice to the plugin that claims it, and what a dispatch gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/plugin_dispatcher/call_plugins.hpp"
#include "core/plugin_dispatcher/dispatch_arguments.hpp"
#include "core/plugin_dispatcher/parse_tier.hpp"
#include "core/plugin_interface/plugin.hpp"

namespace zantibrel {

// The name of the plugin that last won a dispatch. A chunk worker keeps one
// slot for all slices of its chunk; the sequential road hands every dispatch
// an empty one. The name views the plugin's own name, so the slot must not
// outlive the dispatcher.
using StickySlot = std::optional<std::string_view>;

// A dispatch's output and how it was obtained, not yet written into the
// output's metadata: a caller that only counts the labels reads them here.
struct DispatchOutcome {
    PluginOutput output;
    ParseTier tier = ParseTier::Passthrough;
    std::string_view reason;  // a literal of the dispatcher's own
};

struct PluginCandidate {
    const Plugin* plugin = nullptr;
    float confidence = 0.0f;
};

// A plugin's answer for a slice, asked once already: a detect reads only the
// slice, so asking it again of the same slice answers the same.
struct KnownDetection {
    const Plugin* plugin = nullptr;
    Detection detection;
};

// Chooses the plugin for every slice, runs it with the plugins it delegates
// to and labels the result with how it was obtained. After construction it
// is read-only, so one dispatcher serves every worker thread at once.
class PluginDispatcher {
public:
    // The remembered plugin is reused only with a confidence strictly above this.
    static constexpr float STICKY_MIN_CONFIDENCE = 0.5f;
    // A shorter slice without any dispatch keyword is passed straight through.
    static constexpr std::size_t QUICK_SKIP_MAX_BYTES = 1000;
    // A candidate needs a confidence strictly above this.
    static constexpr float MIN_CANDIDATE_CONFIDENCE = 0.1f;
    // A run deeper than this yields no output, which ends delegation cycles.
    static constexpr std::uint32_t MAX_DELEGATION_DEPTH = 5;
    static constexpr int PREPROCESS_ROUNDS = 5;

    explicit PluginDispatcher(PluginList plugins, DetectPrefilterUse prefilter_use = DetectPrefilterUse::On);
    explicit PluginDispatcher(CallPlugins plugins);

    // Always returns an output whose metadata holds "parse_tier" and "parse_reason".
    PluginOutput dispatch(const SliceInput& slice, const DispatchArguments& args, StickySlot& sticky) const;
    // The same dispatch with its labels beside the output instead of in its
    // metadata (which then holds only what the plugin wrote).
    DispatchOutcome dispatch_outcome(const SliceInput& slice, const DispatchArguments& args, StickySlot& sticky) const;

    const CallPlugins& plugins() const { return plugins_; }
    // For the next run: these plugins compact nothing (their restores would
    // read the input's own text as their markers).
    void decline(std::vector<const Plugin*> plugins) { declined_ = std::move(plugins); }

    // The input after the plugins' preprocessing; absent when no plugin replaced it.
    std::optional<std::string> preprocess_input(std::string_view text) const;

    // One plugin with its delegates; absent past the delegation depth or when
    // the plugin itself gives no output.
    std::optional<PluginOutput> run_with_delegates(const Plugin& plugin, const SliceInput& slice,
                                                   const DispatchArguments& args, std::uint32_t depth) const;

    // Every plugin, in registration order, whose detect matches the slice;
    // the pre-filter leaves out only plugins that could not be candidates.
    // The known plugin's detection is taken as it is instead of asked again.
    std::vector<PluginCandidate> collect_plugin_candidates(const SliceInput& slice,
                                                           const std::optional<KnownDetection>& known = {}) const;

private:
    const Plugin* find_plugin(std::string_view name) const;
    // The first ranked candidate that yields an output, labelled; none when
    // no candidate does.
    std::optional<DispatchOutcome> run_candidates(const SliceInput& slice,
                                                  const std::vector<PluginCandidate>& candidates,
                                                  const DispatchArguments& args, StickySlot& sticky) const;
    // One plugin with its delegates over a whole slice, where its form keeps
    // the indentation the slice's lines share and leaves every line of the
    // slice that names trouble readable; none otherwise, so that the slice
    // goes to the next candidate or comes back as written.
    std::optional<PluginOutput> run_slice_plugin(const Plugin& plugin, const SliceInput& slice,
                                                 const DispatchArguments& args) const;
    // What the plugin's restore and its delegates' make of a compact text.
    std::string restored_for_reading(const Plugin& plugin, std::string text, std::uint32_t depth) const;
    // The remembered plugin's output where it still claims the slice surely;
    // `detected` keeps its detection, whenever it was asked.
    std::optional<PluginOutput> run_sticky_plugin(const SliceInput& slice, const DispatchArguments& args,
                                                  const StickySlot& sticky,
                                                  std::optional<KnownDetection>& detected) const;
    // Runs the delegate over every Text token of the output that it may take;
    // true when any was replaced (a part it may not take counts as returned
    // unchanged).
    bool delegate_text_tokens(const Plugin& delegate, PluginOutput& output, const SliceInput& slice,
                              const DispatchArguments& args, std::uint32_t depth) const;
    std::optional<std::string> first_preprocess_replacement(std::string_view text) const;

    // The list never changes afterwards; its index (the pre-filter, the
    // plugins by name) is shared with every list that declares the same.
    CallPlugins plugins_;
    std::vector<const Plugin*> declined_;
};

// Sets "parse_tier" and "parse_reason" in the output's metadata, keeping its other keys.
PluginOutput record_dispatch_outcome(PluginOutput output, ParseTier tier, std::string_view reason);

}  // namespace zantibrel
