// Indexing a call's plugin list: its detect prefilter, input markers and restore descriptions.

#include "core/plugin_dispatcher/call_plugins.hpp"

#include <algorithm>

namespace zantibrel {

namespace {

// Builds what a plugin list's calls share: sorted names, restore descriptions by position, the
// restore steps left after name replacement, and the input markers with their offsets.
// index_plugin_list fills names and descriptions first, because the steps and markers are computed
// from the filled descriptions. Stored positions refer to the order of the plugin list, so an
// index fits only a list in that same order. CallPlugins joins the index with raw pointers to the
// plugins.
std::vector<std::size_t> restore_step_positions(const PluginList& plugins,
                                                const std::vector<RestoreDescription>& restores) {
    std::vector<std::size_t> kept;
    for (std::size_t position = 0; position < plugins.size(); ++position) {
        const auto same_name = std::ranges::find_if(
            kept, [&](std::size_t earlier) { return plugins[earlier]->name() == plugins[position]->name(); });
        // A repeated name overwrites the earlier slot instead of being appended, so names A, B, A
        // give the positions 2, 1.
        if (same_name == kept.end()) {
            kept.push_back(position);
        } else {
            *same_name = position;
        }
    }
    // Kinds are checked only after names are settled: a later plugin that restores nothing also
    // removes the earlier one of its name.
    std::erase_if(kept, [&](std::size_t position) { return restores[position].kind == RestoreKind::nothing; });
    return kept;
}

void list_input_markers(PluginListIndex& index) {
    index.input_markers = {kPipelineMarker, kNearDuplicateMarker};
    index.input_markers_of.reserve(index.restores.size() + 1);
    for (const RestoreDescription& description : index.restores) {
        // Pushed before the skip, so a plugin that restores nothing gets an empty range. Plugins
        // with one marker, nothing and two markers give the offsets 2, 3, 3, 5, the last being the
        // closing end.
        index.input_markers_of.push_back(index.input_markers.size());
        if (description.kind == RestoreKind::nothing) continue;
        index.input_markers.insert(index.input_markers.end(), description.markers.begin(), description.markers.end());
    }
    index.input_markers_of.push_back(index.input_markers.size());
}

bool same_description(const RestoreDescription& a, const RestoreDescription& b) {
    return a.kind == b.kind && a.markers == b.markers && a.placeholders == b.placeholders &&
           a.rewrites_line_endings == b.rewrites_line_endings && a.final_carriage_return == b.final_carriage_return &&
           a.lines_read == b.lines_read;
}

}  // namespace

std::shared_ptr<const PluginListIndex> index_plugin_list(const PluginList& plugins, DetectPrefilterUse prefilter_use) {
    auto index = std::make_shared<PluginListIndex>();
    if (prefilter_use == DetectPrefilterUse::On) index->prefilter = shared_detect_prefilter(plugins);
    index->by_name.reserve(plugins.size());
    index->restores.reserve(plugins.size());
    for (std::size_t position = 0; position < plugins.size(); ++position) {
        index->by_name.emplace_back(plugins[position]->name(), position);
        index->restores.push_back(plugins[position]->restore_description());
    }
    std::stable_sort(index->by_name.begin(), index->by_name.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    index->restore_steps = restore_step_positions(plugins, index->restores);
    list_input_markers(*index);
    return index;
}

// The member owned is declared before index, so it already holds the plugins when the index is
// made from it; the argument list has been moved from by then.
CallPlugins::CallPlugins(PluginList list, DetectPrefilterUse prefilter_use)
    : owned(std::move(list)), index(index_plugin_list(owned, prefilter_use)) {
    plugins.reserve(owned.size());
    for (const auto& plugin : owned) plugins.push_back(plugin.get());
}

CallPlugins::CallPlugins(std::vector<const Plugin*> plugins, PluginList owned,
                         std::shared_ptr<const PluginListIndex> index)
    : plugins(std::move(plugins)), owned(std::move(owned)), index(std::move(index)) {}

bool declares_the_same(const Plugin& a, const Plugin& b) {
    const DetectLiterals a_literals = a.detect_literals();
    const DetectLiterals b_literals = b.detect_literals();
    return a.name() == b.name() && a_literals.exact == b_literals.exact && a_literals.any_case == b_literals.any_case &&
           same_description(a.restore_description(), b.restore_description());
}

}  // namespace zantibrel
