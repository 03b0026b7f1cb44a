#include "core/rehydration_pipeline/rehydration_pipeline.hpp"

#include <algorithm>
#include <utility>

#include "core/rehydration_pipeline/rehydrate_tokens.hpp"
#include "core/rehydration_pipeline/restore_buffer.hpp"
#include "core/rehydration_pipeline/restore_memo.hpp"
#include "core/rehydration_pipeline/restore_bound.hpp"
#include "core/rehydration_pipeline/restore_stages.hpp"

namespace zantibrel {

RehydrationPipeline::RehydrationPipeline(Dictionary dictionary, PluginList plugins)
    : dictionary_(std::move(dictionary)) {
    for (auto& plugin : plugins) {
        const auto same_name = std::find_if(plugins_.begin(), plugins_.end(),
                                            [&](const auto& kept) { return kept->name() == plugin->name(); });
        if (same_name == plugins_.end()) {
            plugins_.push_back(std::move(plugin));
        } else {
            *same_name = std::move(plugin);
        }
    }
}

Result<std::string, RehydrationError> RehydrationPipeline::run_plugin_restores(std::string text,
                                                                             RestoreBudget& budget) const {
    const RestoreMemoScope memo;
    restore_text_replaced(text);
    for (const auto& plugin : plugins_) {
        const auto too_large = [&] {
            return fail(RehydrationError::refused_restore("the restore step of " + std::string(plugin->name()), budget));
        };
        std::optional<std::string> restored;
        try {
            restored = plugin->decompress(text, dictionary_);
        } catch (const RestoreLimitExceeded&) {
            return too_large();
        }
        if (!restored) continue;
        if (restored->size() > kMaxRestoredBytes || !budget.charge(restored->size())) return too_large();
        keep_replaced_text(std::exchange(text, std::move(*restored)));
        restore_text_replaced(text);
    }
    return text;
}

Result<std::string, RehydrationError> RehydrationPipeline::rehydrate(const CompressionOutput& output) const {
    const RestoreBufferScope buffers;
    RestoreBudget budget;
    PlaceholderExpander expander(dictionary_, budget);
    const ExpansionScope scope(expander);
    auto text = rehydrate_tokens(expander, output.tokens);
    if (!text) return text;
    text = run_plugin_restores(std::move(text).value(), budget);
    if (!text) return text;
    text = restore_pipeline_markers(expander, std::move(text).value());
    if (!text) return text;
    text = rebuild_fuzzy_duplicates(expander, std::move(text).value());
    // Each step held its text within the bound as UTF-8; the Python string
    // it becomes may take up to four bytes for each character instead.
    if (text && !TextFootprint::of(text.value()).within_restore_bound()) {
        return fail(RehydrationError::refused_restore("the restored text", budget));
    }
    return text;
}

}  // namespace zantibrel
