#include "core/compression_pipeline/repeat_placeholders.hpp"

#include <gtest/gtest.h>

#include <memory_resource>
#include <random>
#include <string>
#include <unordered_map>

namespace zantibrel {
namespace {

// Each rank's placeholder is made once, at its first lookup, and found
// again after the table has grown, as a map from rank to placeholder does.
TEST(RepeatPlaceholders, MakesEachRanksPlaceholderOnceAsAMapWould) {
    std::mt19937 random(5);
    for (const std::uint32_t spread : {1u, 10u, 1000u, 200000u, 4000000000u}) {
        std::pmr::monotonic_buffer_resource arena;
        RepeatPlaceholders placeholders(&arena);
        std::unordered_map<std::uint32_t, std::string> expected;
        std::size_t made = 0;
        for (int lookup = 0; lookup < 20000; ++lookup) {
            // Ranks that share their low or high bits meet in the table too.
            const std::uint32_t rank = lookup % 3 == 0 ? (random() % spread) << 12 : random() % spread;
            const std::string& found = placeholders.find_or_make(rank, [&] {
                ++made;
                return "$M" + std::to_string(made);
            });
            const auto known = expected.try_emplace(rank, "$M" + std::to_string(made));
            EXPECT_EQ(found, known.first->second) << rank;
        }
        EXPECT_EQ(made, expected.size()) << spread;
        EXPECT_EQ(placeholders.size(), expected.size()) << spread;
    }
}

}  // namespace
}  // namespace zantibrel
