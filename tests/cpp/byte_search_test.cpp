#include "base/utils/byte_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace zantibrel {
namespace {

TEST(ByteSearch, CountByteAgreesWithCountingEachByte) {
    EXPECT_EQ(count_byte("", '\n'), 0u);
    EXPECT_EQ(count_byte(std::string_view(), '\n'), 0u);
    EXPECT_EQ(count_byte("\n\n", '\n'), 2u);
    EXPECT_EQ(count_byte(std::string("a\0b\0", 4), '\0'), 2u);
    std::mt19937 random(3);
    std::uniform_int_distribution<int> length(0, 300);
    std::uniform_int_distribution<int> pick(0, 3);
    const char bytes[] = {'\n', 'x', '\r', '\xff'};
    for (int round = 0; round < 500; ++round) {
        std::string text(static_cast<std::size_t>(length(random)), ' ');
        for (char& c : text) c = bytes[pick(random)];
        for (const char byte : bytes) {
            EXPECT_EQ(count_byte(text, byte), static_cast<std::size_t>(std::count(text.begin(), text.end(), byte)));
        }
    }
}

// Matches are counted in byte lanes that are summed before they could
// overflow: texts where the byte stands everywhere, far past 255 blocks,
// must count it exactly, with any tail.
TEST(ByteSearch, CountByteCountsDenseBytesPastTheLaneLimit) {
    for (const std::size_t length : {4079u, 4080u, 4081u, 8191u, 70000u}) {
        const std::string dense(length, '{');
        EXPECT_EQ(count_byte(dense, '{'), length);
        std::string alternating(length, 'x');
        for (std::size_t i = 0; i < length; i += 2) alternating[i] = '{';
        EXPECT_EQ(count_byte(alternating, '{'), (length + 1) / 2);
        EXPECT_EQ(count_byte(alternating, 'x'), length / 2);
    }
}

TEST(ByteSearch, FindBytesFindsTheFirstOccurrenceFromAPlace) {
    const std::string text = "$$// [FUZZY// [FUZZY_DUP] x // [FUZZY_DUP]";
    EXPECT_EQ(find_bytes(text, "// [FUZZY_DUP]"), text.find("// [FUZZY_DUP]"));
    EXPECT_EQ(find_bytes(text, "// [FUZZY_DUP]", 13), text.find("// [FUZZY_DUP]", 13));
    EXPECT_EQ(find_bytes(text, "absent"), std::string_view::npos);
    EXPECT_EQ(find_bytes(text, "$", text.size()), std::string_view::npos);
}

// The search tests sixteen places a step by the needle's first two bytes
// and the last places one by one: over random texts of a few bytes (so
// partial matches abound) of every length around the block edges, it must
// agree with std::string_view::find.
TEST(ByteSearch, ContainsByOpeningPairAgreesWithFind) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> text_length(0, 70);
    std::uniform_int_distribution<int> needle_length(2, 5);
    std::uniform_int_distribution<int> pick(0, 2);
    const char bytes[] = {'a', 't', '\0'};
    const auto random_text = [&](int length) {
        std::string text(static_cast<std::size_t>(length), ' ');
        for (char& c : text) c = bytes[pick(random)];
        return text;
    };
    for (int round = 0; round < 20000; ++round) {
        const std::string text = random_text(text_length(random));
        const std::string needle = random_text(needle_length(random));
        ASSERT_EQ(contains_by_opening_pair(text, needle), std::string_view(text).find(needle) != std::string_view::npos)
            << "text '" << text << "' needle '" << needle << "'";
    }
}

}  // namespace
}  // namespace zantibrel
