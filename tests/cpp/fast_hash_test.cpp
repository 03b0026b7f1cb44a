#include "base/utils/fast_hash.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zantibrel {
namespace {

// Every length class the hash reads differently (none, 1-3, 4-7, 8-16 bytes,
// and the 16-byte blocks before a tail) must see every byte: changing any
// one byte changes the value.
TEST(FastHash, EveryByteOfEveryLengthCounts) {
    for (const std::size_t length : {1u, 2u, 3u, 4u, 7u, 8u, 15u, 16u, 17u, 31u, 32u, 33u, 100u}) {
        std::string text(length, 'a');
        const std::uint64_t base = fast_hash(text);
        for (std::size_t i = 0; i < length; ++i) {
            std::string changed = text;
            changed[i] = 'b';
            EXPECT_NE(fast_hash(changed), base) << "length " << length << " byte " << i;
        }
    }
}

// Texts that share their bytes but not their length, or their seed, hash
// apart; the same text and seed always hash alike.
TEST(FastHash, LengthAndSeedCountAndValuesAreStable) {
    const std::string zeros(16, '\0');
    std::set<std::uint64_t> values;
    for (std::size_t length = 0; length <= zeros.size(); ++length)
        values.insert(fast_hash(std::string_view(zeros).substr(0, length)));
    EXPECT_EQ(values.size(), zeros.size() + 1);
    EXPECT_NE(fast_hash("line", 0), fast_hash("line", 1));
    EXPECT_EQ(fast_hash("a longer line of a build log, over sixteen bytes"),
              fast_hash(std::string("a longer line of a build log, over sixteen bytes")));
}

// Lines that differ in one place have values that differ in both halves, so
// that a table's low bits and a share's high bits both spread.
TEST(FastHash, NearTextsSpreadOverLowAndHighBits) {
    std::set<std::uint64_t> low;
    std::set<std::uint64_t> high;
    for (int i = 0; i < 256; ++i) {
        const std::uint64_t value = fast_hash("src/module_" + std::to_string(i) + ".cpp:12: warning");
        low.insert(value & 0xFF);
        high.insert(value >> 56);
    }
    EXPECT_GT(low.size(), 140u);
    EXPECT_GT(high.size(), 140u);
}

}  // namespace
}  // namespace zantibrel
