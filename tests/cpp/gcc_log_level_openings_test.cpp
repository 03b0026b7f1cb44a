#include "plugins/gcc_log_plugin/level_openings.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/utils/unicode_space.hpp"

namespace zantibrel {
namespace {

// The reading asked at each keyword in turn agrees with stripping each
// keyword's own prefix of the line, escape bytes, cut sequences and wide
// blanks among the pieces.
TEST(GccLevelOpenings, EachKeywordIsReadAsStrippingItsOwnPrefixReadsIt) {
    const std::string pieces[] = {"error:", "\x1b", "[", "1", "m", ":", " ", "x", "\xe3\x80\x80", "\x1b[0m", "M"};
    std::mt19937 random(11);
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        for (std::size_t n = random() % 12; n > 0; --n) line += pieces[random() % std::size(pieces)];
        gcc_log::LevelOpenings openings(line);
        for (std::size_t at = line.find("error:"); at != std::string::npos; at = line.find("error:", at + 1)) {
            const std::string before = strip_ansi_codes(line.substr(0, at));
            const bool expected = std::string_view(before).ends_with(": ") || trim_start_unicode_space(before).empty();
            EXPECT_EQ(openings.at(at), expected) << line << " at " << at;
        }
    }
}

}  // namespace
}  // namespace zantibrel
