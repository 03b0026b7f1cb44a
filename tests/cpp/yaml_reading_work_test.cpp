// The YAML reader's work over one compress, counted in the bytes its streams show it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/utils/stop_asking_stream.hpp"
#include "base/utils/stop_check.hpp"
#include "core/compression_pipeline/compression_pipeline.hpp"
#include "core/compression_pipeline/pipeline_config.hpp"
#include "plugins/registry.hpp"
#include "yaml_family_samples.hpp"

namespace zantibrel {
namespace {

// The most bytes the YAML reader may read in one compress call for each
// byte of its input: the slicer's readings of the values blank lines stand
// in (at most twice YamlValueReading::kReadingsPerByte a byte, however many
// blank lines there are), the judge's readings of a slice and a plugin's
// form of it, and the yaml plugin's of the slice and its rewrite. Reading a
// paragraph again at each blank line read the shapes below 50 to 60 times.
constexpr std::uint64_t kMostReadPerByte = 8;

// Stops the call once the reader has read more than `most` bytes, so a
// text read over and over fails at once, not after minutes.
class ReadingBound final : public StopCheck {
public:
    explicit ReadingBound(std::uint64_t most) : start_(StopAskingStream::bytes_shown()), most_(most) {}
    bool asked() override { return read() > most_; }
    std::uint64_t read() const { return StopAskingStream::bytes_shown() - start_; }

private:
    std::uint64_t start_;
    std::uint64_t most_;
};

struct Text {
    std::string name;
    std::string text;
};

std::string repeated_to(const std::string& head, const std::string& unit, std::size_t size) {
    std::string text = head;
    while (text.size() < size) text += unit;
    return text;
}

std::string unterminated_quote_then_entries(std::size_t entries) {
    std::string text = "msg: \"unterminated\n";
    for (std::size_t i = 0; i < entries; ++i) {
        text += "key" + std::to_string(i) + ": value " + std::to_string(i) + "\n\n";
    }
    return text;
}

// Texts the reader was once handed again for each blank line they hold:
// values over blank lines in every scalar style, a document's directive and
// start line among them, a quote that never closes, and each family of the
// YAML sweep and of real YAML, alone and all of them repeated past 1 MiB,
// where the text is read in chunks on all cores.
std::vector<Text> texts() {
    const std::string block_unit = "k: >\n  a\n\\\n" + [] {
        std::string lines;
        for (int i = 0; i < 60; ++i) lines += "   a\n\n";
        return lines;
    }() + "%YAML 1.2\n---\n\"a\n\n b\": c\n? a\n: b\n";
    std::vector<Text> all = {
        {"a block scalar, a directive and a complex key, repeated", repeated_to("", block_unit, 60'000)},
        {"quoted over blank lines", repeated_to("%YAML 1.2\n---\n", "\"a\n\n b\"a\n\n b", 100'000)},
        {"a quote that never closes, then entries", unterminated_quote_then_entries(5'000)},
        {"a plain value over blank lines", repeated_to("k: a\n", "  b\n\n", 100'000)},
    };
    std::string families;
    for (const testing::YamlFamilySample& sample : testing::yaml_family_samples()) {
        all.push_back({sample.name, sample.text});
        families += sample.text;
    }
    all.push_back({"every family, repeated past 1 MiB", repeated_to("", families, 1'100'000)});
    return all;
}

TEST(YamlReadingWork, TheReaderReadsEachByteABoundedNumberOfTimes) {
    for (const Text& text : texts()) {
        const std::uint64_t most = kMostReadPerByte * text.text.size();
        ReadingBound bound(most);
        CompressionPipeline pipeline(PipelineConfig::defaults(), builtin_plugins(), PipelineMetrics(MetricsSettings{}));
        pipeline.stop_when(bound);
        try {
            static_cast<void>(pipeline.compress(text.text).value());
        } catch (const CallStopped&) {
            ADD_FAILURE() << text.name << ": the reader read more than " << kMostReadPerByte << " bytes a byte";
            continue;
        }
        EXPECT_GT(bound.read(), 0u) << text.name;
    }
}

}  // namespace
}  // namespace zantibrel
