// The check of what a restore that settles on long lines promises, for any restore.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/plugin_interface/restore_description.hpp"
#include "core/rehydration_pipeline/line_of_copies.hpp"

namespace zantibrel::testing {

// The lines a check asks about: copies of each text between each head and
// each tail.
struct LinesOfCopies {
    std::vector<std::string> texts;
    std::vector<std::string> heads;
    std::vector<std::string> tails;
};

// A restore that settles on long lines makes of a line of many copies what
// the rehydration writes of it from what the restore made of a few copies
// and of one more: the check asks it about more copies. `restored` gives
// what the restore makes of a text, the text itself where it leaves it.
inline void expect_long_lines_settle(const std::function<std::string(const std::string&)>& restored,
                                     const LinesOfCopies& lines) {
    std::size_t told = 0;
    for (const std::string& text : lines.texts) {
        const std::uint64_t settling = copies_to_settle(text);
        for (const std::string& head : lines.heads) {
            for (const std::string& tail : lines.tails) {
                const CopiesLine line{text, settling, head, tail};
                const std::string settled = restored(line.written());
                const std::string one_more = restored(line.with_copies(settling + 1));
                for (const std::uint64_t copies : {settling + 2, 2 * settling + 3, 4 * settling + 9}) {
                    const auto predicted = settled_line({text, copies, head, tail}, settled, one_more);
                    if (!predicted) continue;
                    ++told;
                    EXPECT_EQ(restored(line.with_copies(copies)), predicted->written())
                        << "a restore that settles on long lines makes otherwise of more copies: "
                        << line.with_copies(1);
                }
            }
        }
    }
    EXPECT_GT(told, 0u) << "no line of copies told what more copies make";
}

}  // namespace zantibrel::testing
