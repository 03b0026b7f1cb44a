#include "core/text_slicer/yaml_value_reading.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "base/utils/stop_asking_stream.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/yaml/yaml_lines.hpp"
#include "yaml_family_samples.hpp"

namespace zantibrel {
namespace {

// A paragraph that takes every line, its blank lines too, judged as the
// slicer judges it: before each line of text after blank lines, from the
// node that holds the value they stand in.
// Its reading's budget is lifted, so that only what it carries forward
// keeps it from reading the paragraph again at each blank line.
class GrowingParagraph {
public:
    explicit GrowingParagraph(bool compared) : compared_(compared) {}

    // The judgements of the carried reading and, where `compared`, of a
    // reading of the whole node's lines, where blank lines stand before
    // `line`; none elsewhere.
    std::optional<std::pair<YamlJudgement, YamlJudgement>> take(const std::string& line) {
        if (is_blank(line)) {
            held_.append("\n").append(line);
            return std::nullopt;
        }
        std::optional<std::pair<YamlJudgement, YamlJudgement>> judged;
        if (!held_.empty() && !text_.empty()) judged = judge(line);
        if (!held_.empty()) append(held_.substr(1));
        held_.clear();
        append(line);
        return judged;
    }

private:
    std::pair<YamlJudgement, YamlJudgement> judge(const std::string& line) {
        const std::size_t indentation = std::max<std::size_t>(yaml_indentation(line), 1);
        const std::size_t from = reading_.node_line_before(text_, line_ends_, indentation).value_or(0);
        const YamlJudgement carried = reading_.judge(text_, from, held_, line);
        if (!compared_) return {carried, carried};
        const std::string node_lines = text_.substr(from);
        return {carried,
                judge_yaml_data(node_lines + held_ + "\n" + line, node_lines + "\n" + line, YamlDataSought::any)};
    }
    void append(const std::string& lines) {
        if (!text_.empty()) {
            text_ += '\n';
            line_ends_.push_back(text_.size());
        }
        for (const char c : lines) {
            text_ += c;
            if (c == '\n') line_ends_.push_back(text_.size());
        }
        reading_.take_in(std::numeric_limits<std::size_t>::max() / 16);
    }

    bool compared_;
    YamlValueReading reading_;
    std::string text_;
    std::vector<std::size_t> line_ends_;
    std::string held_;
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Paragraphs of at most this many lines, as the slicer's limits cut them.
constexpr std::size_t kParagraphLines = 300;

// Where a later reading begins again where the last left off (a member, a
// document, a line of a plain scalar), it judges as a reading of all the
// node's lines does.
TEST(YamlValueReading, AReadingCarriedForwardJudgesAsAReadingOfTheWholeNode) {
    std::size_t judged = 0;
    for (const testing::YamlFamilySample& sample : testing::yaml_family_samples()) {
        const std::vector<std::string> lines = lines_of(sample.text);
        for (std::size_t first = 0; first < lines.size(); first += kParagraphLines) {
            GrowingParagraph paragraph(true);
            for (std::size_t at = first; at < std::min(lines.size(), first + kParagraphLines); ++at) {
                const auto judgements = paragraph.take(lines[at]);
                if (!judgements) continue;
                ++judged;
                EXPECT_EQ(judgements->first, judgements->second)
                    << sample.name << ", before line " << at + 1 << ": " << lines[at];
            }
        }
    }
    EXPECT_GT(judged, 100u);
}

// Without a budget, what a reading carries forward is all that keeps a
// paragraph of thousands of blank lines from being read again for each
// (hundreds of times a byte): the reader reads each byte a few times.
TEST(YamlValueReading, ValuesOverManyBlankLinesAreReadAFewTimesAByte) {
    struct Case {
        std::string name;
        std::string head;
        std::string unit;
    };
    const Case cases[] = {
        {"a plain value", "k: a\n", "  b\n\n"},
        {"members with blanks on their blank lines", "k:\n", "  a: 1\n  \n"},
        {"items, their blank lines deeper", "k:\n", "  - a\n     \n"},
        {"a plain value of a member", "k:\n  m: a\n", "    b\n\n"},
        {"scalar documents after one of data", "k: 1\n", "--- a\n\n  b\n"},
    };
    for (const Case& c : cases) {
        std::string text = c.head;
        while (text.size() < 20'000) text += c.unit;
        GrowingParagraph paragraph(false);
        const std::uint64_t before = StopAskingStream::bytes_shown();
        for (const std::string& line : lines_of(text)) static_cast<void>(paragraph.take(line));
        const std::uint64_t read = StopAskingStream::bytes_shown() - before;
        // Each judgement reads the node's line, the line the reading begins
        // again at and the lines after it twice: a few short lines a unit.
        EXPECT_LE(read, 10 * text.size()) << c.name;
        EXPECT_GT(read, 0u) << c.name;
    }
}

}  // namespace
}  // namespace zantibrel
