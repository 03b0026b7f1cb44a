#include "core/compression_pipeline/restore_needs.hpp"

#include <algorithm>

namespace zantibrel {

namespace {

bool holds_any(std::string_view input, const std::vector<std::string_view>& markers) {
    return std::ranges::any_of(markers, [&](std::string_view marker) {
        return input.find(marker) != std::string_view::npos;
    });
}

}  // namespace

RestoreNeeds restore_needs(std::string_view input, const CallPlugins& plugins) {
    RestoreNeeds needs;
    needs.keeps_pipeline_tag = input.find(kPipelineMarker) != std::string_view::npos;
    std::vector<std::string> restores;
    for (std::size_t position = 0; position < plugins.plugins.size(); ++position) {
        const Plugin* plugin = plugins.plugins[position];
        const RestoreDescription& description = plugins.index->restores[position];
        if (description.kind == RestoreKind::nothing) continue;
        if (holds_any(input, description.markers)) {
            needs.declined.push_back(plugin);
        } else {
            restores.emplace_back(plugin->name());
        }
    }
    // Compress never writes the near-duplicate marker, so its stage is never
    // among the restores a listed result needs.
    if (needs.declined.empty() && !needs.keeps_pipeline_tag &&
        input.find(kNearDuplicateMarker) == std::string_view::npos) {
        return needs;
    }
    if (!needs.keeps_pipeline_tag) restores.emplace_back(kPipelineMarkersRestore);
    needs.restores = std::move(restores);
    return needs;
}

}  // namespace zantibrel
