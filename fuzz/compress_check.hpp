#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/compression_pipeline/compression_pipeline.hpp"
#include "core/observability/pipeline_metrics.hpp"
#include "core/rehydration_pipeline/rehydration_pipeline.hpp"
#include "core/utils/utf8.hpp"
#include "fuzz_check.hpp"
#include "plugins/registry.hpp"
#include "result/result_json_reader.hpp"
#include "result/result_json_writer.hpp"

namespace zantibrel::fuzz {

// Compresses arbitrary bytes (made valid UTF-8, as every Python str is) the
// way the module does, and checks that the written result is valid UTF-8,
// reads back to the same record and restores to valid UTF-8 text.
inline void check_compress_round_trip(const std::uint8_t* data, std::size_t size, const PipelineConfig& config) {
    const std::string text = repair_utf8({reinterpret_cast<const char*>(data), size});
    CompressionPipeline pipeline(config, builtin_plugins(), PipelineMetrics(MetricsSettings{}));
    const auto output = pipeline.compress(text);
    FUZZ_CHECK(output, "compress reported an error");

    const std::string json = write_compression_output(output.value());
    FUZZ_CHECK(is_valid_utf8(json), "the written result is not valid UTF-8");
    const auto read = read_compression_output(json);
    FUZZ_CHECK(read, "the written result does not read back");
    FUZZ_CHECK(read.value() == output.value(), "the result read back differs from the one written");

    const RehydrationPipeline rehydration(read.value().dictionary, builtin_plugins());
    const auto restored = rehydration.rehydrate(read.value());
    FUZZ_CHECK(restored, "the result does not restore");
    FUZZ_CHECK(is_valid_utf8(restored.value()), "the restored text is not valid UTF-8");
}

}  // namespace zantibrel::fuzz
