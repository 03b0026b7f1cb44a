// The check of what a restore that settles on long lines promises, for any restore.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/rehydration_pipeline/line_of_copies.hpp"

namespace zantibrel::testing {

// The lines a check asks about: copies of each text between each head and
// each tail, and copies of two texts with a text between.
struct LinesOfCopies {
    std::vector<std::string> texts;
    std::vector<std::string> heads;
    std::vector<std::string> tails;
    std::vector<std::string> betweens = {"", " "};
};

// A restore that settles on long lines makes of a line of many copies what
// the rehydration writes of it from what the restore made of the copies
// `copies_asked` tells: the check asks it about more copies. `restored`
// gives what the restore makes of a text, the text itself where it leaves
// it.
inline void expect_long_lines_settle(const std::function<std::string(const std::string&)>& restored,
                                     const LinesOfCopies& lines) {
    std::size_t told = 0;
    const auto check = [&](const CopiesLine& line) {
        const std::vector<std::vector<std::uint64_t>> asked = copies_asked(line);
        std::vector<std::string> answers;
        for (const std::vector<std::uint64_t>& copies : asked) answers.push_back(restored(line.with_copies(copies)));
        for (const std::uint64_t times : {1, 2, 4}) {
            CopiesLine longer = line;
            for (std::size_t i = 0; i < line.runs.size(); ++i) {
                longer.runs[i].copies = times * asked.front()[i] + 2 * times + 1 + i;
            }
            const auto predicted = settled_line(longer, answers);
            if (!predicted) continue;
            ++told;
            EXPECT_EQ(restored(longer.written()), predicted->written())
                << "a restore that settles on long lines makes otherwise of more copies: " << line.written();
        }
    };
    for (const std::string& head : lines.heads) {
        for (const std::string& tail : lines.tails) {
            for (const std::string& text : lines.texts) check({head, {{text, 1, tail}}});
        }
    }
    // Two runs on a line, of the first texts, after the first heads.
    const std::size_t few = 8;
    for (std::size_t h = 0; h < std::min(lines.heads.size(), std::size_t{2}); ++h) {
        for (std::size_t a = 0; a < std::min(lines.texts.size(), few); ++a) {
            for (std::size_t b = 0; b < std::min(lines.texts.size(), few); ++b) {
                for (const std::string& between : lines.betweens) {
                    check({lines.heads[h], {{lines.texts[a], 1, between}, {lines.texts[b], 1, lines.tails.back()}}});
                }
            }
        }
    }
    EXPECT_GT(told, 0u) << "no line of copies told what more copies make";
}

}  // namespace zantibrel::testing
