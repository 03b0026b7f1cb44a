// The work one long line costs, counted in the questions its compress asks of the stop check.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/utils/stop_check.hpp"
#include "core/compression_pipeline/compression_pipeline.hpp"
#include "core/compression_pipeline/pipeline_config.hpp"
#include "counting_stop.hpp"
#include "plugins/registry.hpp"

namespace zantibrel {
namespace {

using testing::CountingStop;

std::string repeated_to(const std::string& piece, std::size_t size) {
    std::string line;
    line.reserve(size + piece.size());
    while (line.size() < size) line += piece;
    line.resize(size);
    return line;
}

// A real sample's lines joined by tabs into one line's piece.
std::string joined_with_tabs(const std::string& fixture) {
    std::ifstream in(std::string(ZANTIBREL_FIXTURES_DIR) + "/real/" + fixture);
    std::string piece;
    for (std::string line; std::getline(in, line);) piece += line + '\t';
    return piece;
}

// The questions a compress of `text` asks of the stop check, or none where
// it would ask more than `most`: there the check stops it, so a walk whose
// work grows faster than the line ends at once, not after minutes.
std::optional<int> questions_up_to(const std::string& text, int most) {
    CountingStop stop(most + 1);
    CompressionPipeline pipeline(PipelineConfig::defaults(), builtin_plugins(), PipelineMetrics(MetricsSettings{}));
    pipeline.stop_when(stop);
    try {
        static_cast<void>(pipeline.compress(text).value());
    } catch (const CallStopped&) {
        return std::nullopt;
    }
    return stop.questions();
}

// Long work asks the stop check once every few thousand matches or
// kilobytes read, so its questions count the work: a line of a mebibyte
// reads it a few dozen times at most, and a line four times as long asks at
// most five times as often.
TEST(LongLineWork, FourTimesTheLineAsksAtMostFiveTimesAsOften) {
    constexpr std::size_t kMebibyte = 1 << 20;
    constexpr int kMostForAMebibyte = 100;
    struct Shape {
        std::string name;
        std::string piece;
    };
    const std::vector<Shape> shapes = {
        {"error lines", "parse error: at line 2, column 0 "},
        {"coloured error lines", "\x1b[1mparse error:\x1b[0m at line 2, column 0 "},
        {"CI runner markers", "step ::group:: and ##[group] "},
        {"jq's parse error joined", joined_with_tabs("jq/parse_error.txt")},
        {"nginx's error log joined", joined_with_tabs("nginx/error.log")},
    };
    for (const Shape& shape : shapes) {
        const std::optional<int> one = questions_up_to(repeated_to(shape.piece, kMebibyte), kMostForAMebibyte);
        ASSERT_TRUE(one) << shape.name << ": more than " << kMostForAMebibyte << " questions for one mebibyte";
        ASSERT_GT(*one, 0) << shape.name;
        EXPECT_TRUE(questions_up_to(repeated_to(shape.piece, 4 * kMebibyte), 5 * *one))
            << shape.name << ": more than " << 5 * *one << " questions for four mebibytes";
    }
}

}  // namespace
}  // namespace zantibrel
