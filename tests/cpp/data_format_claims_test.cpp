// Which plugins take the slices of real tool output: a plugin made for a data
// format or for source code must take no slice of another tool's output.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/compression_pipeline/compression_pipeline.hpp"
#include "plugins/registry.hpp"
#include "sample_files.hpp"

namespace zantibrel {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures(ZANTIBREL_FIXTURES_DIR);

// The plugins that read a kind of text rather than one tool's output.
const std::set<std::string> kDataFormatPlugins = {"json",     "yaml",     "sql",       "xml_html",
                                                  "markdown", "protobuf", "cloud_log", "smart_code"};

// Samples that are a data format's own text, with the plugins that may take them.
const std::map<std::string, std::set<std::string>> kOwnFormat = {
    {"real/pytest/junit.xml", {"xml_html"}},
    {"real/gcc_json/diagnostics.json", {"json"}},
};

// The names of the plugins that took at least one slice of `text`.
std::set<std::string> plugins_taking_slices(std::string_view text) {
    CompressionPipeline pipeline(PipelineConfig::defaults(), builtin_plugins(), PipelineMetrics(MetricsSettings{}));
    EXPECT_TRUE(pipeline.compress(text).ok());
    std::set<std::string> names;
    for (const auto& [name, entry] : pipeline.metrics().stats()) {
        if (entry.plugin_calls > 0) names.insert(name);
    }
    return names;
}

// Every real sample and every hand-made diff, by its path under the fixtures.
std::vector<std::string> tool_output_samples() {
    std::vector<std::string> names;
    for (const char* folder : {"real", "diff"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kFixtures / folder)) {
            if (entry.is_regular_file() && entry.path().extension() != ".md") {
                names.push_back(entry.path().lexically_relative(kFixtures).generic_string());
            }
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DataFormatClaims, NoDataFormatPluginTakesAnotherToolsOutput) {
    const std::vector<std::string> samples = tool_output_samples();
    ASSERT_GT(samples.size(), 30u);
    for (const std::string& sample : samples) {
        const auto own = kOwnFormat.find(sample);
        for (const std::string& plugin : plugins_taking_slices(testing::read_file(kFixtures / sample))) {
            if (!kDataFormatPlugins.contains(plugin)) continue;
            const bool allowed = own != kOwnFormat.end() && own->second.contains(plugin);
            EXPECT_TRUE(allowed) << plugin << " took a slice of " << sample;
        }
    }
}

TEST(DataFormatClaims, TheObserverSeesTheDataFormatPluginsOnTheirOwnText) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"{\n  \"name\": \"api\",\n  \"replicas\": 3,\n  \"image\": \"registry.example.com/api:1.4\"\n}\n", "json"},
        {"<config>\n  <server host=\"a\"/>\n  <server host=\"b\"/>\n</config>\n", "xml_html"},
        {"SELECT id, name FROM users WHERE id IN (1, 2, 3);\nUPDATE users SET name = 'x' WHERE id = 4;\n", "sql"},
    };
    for (const auto& [text, plugin] : cases) {
        EXPECT_TRUE(plugins_taking_slices(text).contains(std::string(plugin))) << text;
    }
}

}  // namespace
}  // namespace zantibrel
