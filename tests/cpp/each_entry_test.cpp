/*
 * Checks that list_of_entries builds real default values and that visit_each_entry runs its
 * callback once for each index. Every visit adds one to its entry, so a missed or repeated index
 * shows in the count.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "base/utils/each_entry.hpp"

namespace zantibrel {
namespace {

// An entry whose default is no run of zero bytes, as fresh pages would read.
struct Marked {
    std::size_t visits = 7;
    std::string text = "unvisited";
};

TEST(EachEntry, ListOfEntriesHoldsDefaultsThatAreEachVisitedOnce) {
    // Covers an empty list, a single entry, both sides of the size at which all cores are used,
    // and a size well above it.
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, kEntriesVisitedOnAllCores - 1,
                                    kEntriesVisitedOnAllCores, 3 * kEntriesVisitedOnAllCores + 5}) {
        std::vector<Marked> list = list_of_entries<Marked>(count);
        ASSERT_EQ(list.size(), count);
        std::size_t defaults = 0;
        for (const Marked& entry : list) defaults += entry.visits == 7 && entry.text == "unvisited" ? 1 : 0;
        EXPECT_EQ(defaults, count) << count;
        visit_each_entry(count, [&](std::size_t i) {
            ++list[i].visits;
            list[i].text = std::to_string(i);
        });
        std::size_t visited_once = 0;
        for (std::size_t i = 0; i < count; ++i)
            visited_once += list[i].visits == 8 && list[i].text == std::to_string(i);
        // Exactly one visit takes visits from 7 to 8; a skipped entry would stay at 7 and one
        // visited twice would reach 9.
        EXPECT_EQ(visited_once, count) << count;
    }
}

}  // namespace
}  // namespace zantibrel
