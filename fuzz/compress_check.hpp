#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/compression_pipeline/compression_pipeline.hpp"
#include "core/observability/pipeline_metrics.hpp"
#include "core/plugin_dispatcher/call_plugins.hpp"
#include "core/rehydration_pipeline/rehydration_pipeline.hpp"
#include "base/utils/utf8.hpp"
#include "fuzz_check.hpp"
#include "plugins/registry.hpp"
#include "result/result_json_reader.hpp"
#include "result/result_json_writer.hpp"
#include "unclaimed_lines.hpp"

namespace zantibrel::fuzz {

// How many restore steps of the built-in plugins end every line with a line
// feed: each may drop one carriage return before one.
inline std::size_t line_ending_restore_steps() {
    static const std::size_t steps = [] {
        const CallPlugins plugins(builtin_plugins(), DetectPrefilterUse::Off);
        const PluginListIndex& index = *plugins.index;
        return static_cast<std::size_t>(std::ranges::count_if(
            index.restore_steps, [&](std::size_t position) { return index.restores[position].rewrites_line_endings; }));
    }();
    return steps;
}

// What one compress round trip showed: the first fault found, and how many
// lines of unclaimed slices came back.
struct RoundTripReport {
    std::optional<std::string> fault;
    std::size_t unclaimed_lines_found = 0;
};

// Compresses valid UTF-8 text the way the module does, and checks that the
// written result is valid UTF-8, reads back to the same record and restores
// to valid UTF-8 text that holds every line of every slice no plugin claimed.
inline RoundTripReport compress_round_trip(std::string_view text, const PipelineConfig& config) {
    RoundTripReport report;
    const auto fail = [&report](std::string what) {
        report.fault = std::move(what);
        return report;
    };
    CompressionPipeline pipeline(config, builtin_plugins(), PipelineMetrics(MetricsSettings{}));
    pipeline.keep_slice_outcomes();
    const auto output = pipeline.compress(text);
    if (!output) return fail("compress reported an error");

    const std::string json = write_compression_output(output.value());
    if (!is_valid_utf8(json)) return fail("the written result is not valid UTF-8");
    const auto read = read_compression_output(json);
    if (!read) return fail("the written result does not read back");
    if (read.value() != output.value()) return fail("the result read back differs from the one written");

    const RehydrationPipeline rehydration(read.value().dictionary, builtin_plugins());
    const auto restored = rehydration.rehydrate(read.value());
    if (!restored) return fail("the result does not restore");
    if (!is_valid_utf8(restored.value())) return fail("the restored text is not valid UTF-8");

    const UnclaimedLines unclaimed =
        find_unclaimed_lines(*pipeline.slice_outcomes(), restored.value(), line_ending_restore_steps());
    report.unclaimed_lines_found = unclaimed.found;
    if (unclaimed.lost) return fail("a line no plugin claimed is lost: " + *unclaimed.lost);
    return report;
}

// The fuzz targets' entry: arbitrary bytes are made valid UTF-8 first, as
// every Python str is.
inline void check_compress_round_trip(const std::uint8_t* data, std::size_t size, const PipelineConfig& config) {
    const std::string text = repair_utf8({reinterpret_cast<const char*>(data), size});
    const RoundTripReport report = compress_round_trip(text, config);
    FUZZ_CHECK(!report.fault, report.fault->c_str());
}

}  // namespace zantibrel::fuzz
