// Reads texts, one JSON string a line, and writes for each a JSON object of
// its slices in output order, each with the plugin that claimed it (null for
// none), and its restored text: what the sweeps need to tell which plugin
// left out which lines, beside what the module's round trip gives back.
// With `--plugins` it writes the names of the plugins registered instead, as
// one JSON list: what the sweeps must meet.

#include <iostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/compression_pipeline/compression_pipeline.hpp"
#include "core/observability/pipeline_metrics.hpp"
#include "core/rehydration_pipeline/rehydration_pipeline.hpp"
#include "plugins/registry.hpp"

namespace {

using zantibrel::CompressionPipeline;

nlohmann::json slices_and_restore(const std::string& text) {
    CompressionPipeline pipeline(zantibrel::PipelineConfig::defaults(), zantibrel::builtin_plugins(),
                                 zantibrel::PipelineMetrics(zantibrel::MetricsSettings{}));
    pipeline.keep_slice_outcomes();
    auto output = pipeline.compress(text);
    if (!output) return {{"error", output.error().display()}};
    nlohmann::json slices = nlohmann::json::array();
    for (const zantibrel::SliceOutcome& outcome : *pipeline.slice_outcomes()) {
        slices.push_back({outcome.text, outcome.plugin_name ? nlohmann::json(*outcome.plugin_name) : nlohmann::json()});
    }
    const zantibrel::RehydrationPipeline rehydration(output.value().dictionary, zantibrel::builtin_plugins());
    auto restored = rehydration.rehydrate(output.value());
    if (!restored) return {{"error", "the result does not restore"}};
    return {{"slices", std::move(slices)}, {"restored", restored.value()}};
}

nlohmann::json plugin_names() {
    nlohmann::json names = nlohmann::json::array();
    for (const auto& plugin : zantibrel::builtin_plugins()) names.push_back(std::string(plugin->name()));
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "--plugins") {
        std::cout << plugin_names().dump() << '\n';
        return 0;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        const nlohmann::json reply = slices_and_restore(nlohmann::json::parse(line).get<std::string>());
        std::cout << reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n' << std::flush;
    }
    return 0;
}
