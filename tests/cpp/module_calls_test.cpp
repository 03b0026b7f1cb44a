#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/compression_pipeline/compression_pipeline.hpp"
#include "core/compression_pipeline/pipeline_config.hpp"
#include "core/rehydration_pipeline/rehydration_pipeline.hpp"
#include "plugins/registry.hpp"
#include "result/result_json_reader.hpp"
#include "result/result_json_writer.hpp"
#include "sample_files.hpp"

namespace zantibrel {
namespace {

// What compress and decompress give for one text, called as the module
// calls them: the written result (without its time) and the text it
// restores.
struct CallResults {
    std::string written;
    std::string restored;

    friend bool operator==(const CallResults&, const CallResults&) = default;
};

CallResults call_as_the_module(std::string_view text) {
    static const auto config = std::make_shared<const PipelineConfig>(PipelineConfig::defaults());
    auto compressed = CompressionPipeline(config, builtin_call_plugins(), PipelineMetrics(MetricsSettings{}))
                          .compress_valid_utf8_in_runs(text);
    if (!compressed) return {"compress failed: " + compressed.error().display(), {}};
    compressed.value().metadata.processing_time_ms = 0;
    CallResults results{write_compression_output_releasing(compressed.value()), {}};
    auto read = read_compression_output_runs(results.written);
    if (!read) return {"read failed: " + read.error().display(), {}};
    const RehydrationPipeline pipeline(std::move(read.value().dictionary), builtin_call_plugins());
    auto restored = pipeline.rehydrate_measured(TokenRuns(read.value().tokens.runs()), read.value().metadata);
    results.restored = restored ? std::move(restored.value().text) : "restore failed: " + restored.error().display();
    return results;
}

// The module lets other threads run while it works, so several threads may
// call it at once, sharing the built-in plugins and every pattern: each
// call gives what it gives alone. The samples stay below the size at which
// a call takes the parallel road, whose thread pool the thread sanitizer
// cannot see into.
TEST(ModuleCalls, ConcurrentCallsGiveWhatOneCallGives) {
    std::vector<std::string> texts;
    for (auto& [path, content] : testing::fixture_and_generated_samples()) texts.push_back(std::move(content));
    std::vector<CallResults> alone;
    for (const std::string& text : texts) alone.push_back(call_as_the_module(text));
    constexpr std::size_t kThreads = 4;
    std::vector<std::vector<CallResults>> together(kThreads);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread starts at another text, so different plugins run at once.
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const std::size_t which = (i + t * texts.size() / kThreads) % texts.size();
                together[t].push_back(call_as_the_module(texts[which]));
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t t = 0; t < kThreads; ++t) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::size_t which = (i + t * texts.size() / kThreads) % texts.size();
            EXPECT_TRUE(together[t][i] == alone[which]) << "thread " << t << ", text " << which;
        }
    }
}

}  // namespace
}  // namespace zantibrel
