// Searching the input once for every restore marker, and the restore needs that follow.

#include "core/compression_pipeline/restore_needs.hpp"

#include <algorithm>

#include "core/compression_pipeline/marker_scan.hpp"

namespace zantibrel {

namespace {

// Every marker the decision reads, searched for in one pass over the input;
// the list is the plugin list's, made once.
class InputMarkers {
public:
    InputMarkers(std::string_view input, const PluginListIndex& index)
        : index_(index), occurring_(find_occurring_markers(input, index.input_markers)) {}

    bool holds_pipeline_marker() const { return occurring_[0]; }
    bool holds_near_duplicate_marker() const { return occurring_[1]; }
    bool holds_marker_of(std::size_t position) const {
        const auto begin = occurring_.begin() + static_cast<std::ptrdiff_t>(index_.input_markers_of[position]);
        const auto end = occurring_.begin() + static_cast<std::ptrdiff_t>(index_.input_markers_of[position + 1]);
        return std::find(begin, end, true) != end;
    }

private:
    const PluginListIndex& index_;
    std::vector<bool> occurring_;
};

}  // namespace

RestoreNeeds restore_needs(std::string_view input, const CallPlugins& plugins) {
    const InputMarkers markers(input, *plugins.index);
    const auto restores_in_list = [&](std::size_t position) {
        return plugins.index->restores[position].kind != RestoreKind::nothing;
    };
    RestoreNeeds needs;
    needs.keeps_pipeline_tag = markers.holds_pipeline_marker();
    for (std::size_t position = 0; position < plugins.plugins.size(); ++position) {
        if (restores_in_list(position) && markers.holds_marker_of(position)) {
            needs.declined.push_back(plugins.plugins[position]);
        }
    }
    // Compress never writes the near-duplicate marker, so its stage is never
    // among the restores a listed result needs. Most inputs hold no marker:
    // their result lists no restores, and none are named.
    if (needs.declined.empty() && !needs.keeps_pipeline_tag && !markers.holds_near_duplicate_marker()) {
        return needs;
    }
    std::vector<std::string> restores;
    for (std::size_t position = 0; position < plugins.plugins.size(); ++position) {
        if (restores_in_list(position) && !markers.holds_marker_of(position)) {
            restores.emplace_back(plugins.plugins[position]->name());
        }
    }
    if (!needs.keeps_pipeline_tag) restores.emplace_back(kPipelineMarkersRestore);
    needs.restores = std::move(restores);
    return needs;
}

}  // namespace zantibrel
