// The pipeline configuration's defaults, and when a call runs on the sequential road.

#include "core/compression_pipeline/pipeline_config.hpp"

#include <algorithm>

namespace zantibrel {

PipelineConfig PipelineConfig::defaults() {
    // Built once; every call gets its own copy, whose patterns are shared.
    static const PipelineConfig built = [] {
        PipelineConfig config;
        config.analyzer = ContentAnalyzerConfig::defaults();
        return config;
    }();
    return built;
}

bool PipelineConfig::runs_sequentially(std::uint64_t input_bytes) const {
    return log_reorderer.enabled || input_bytes < std::max<std::uint64_t>(parallel_threshold, 1);
}

}  // namespace zantibrel
