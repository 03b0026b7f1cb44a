#include "base/utils/byte_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <random>
#include <string>
#include <vector>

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

// Read many bytes a step from the end: over random texts of every length
// around a step's size, with the byte absent, rare or everywhere (a byte
// past ASCII among them), it must agree with std::string_view::rfind.
// The place of the lowest mark of a word read from eight bytes, or 8 where
// none is marked.
std::size_t lowest_mark(std::uint64_t marks) { return marks == 0 ? 8 : std::countr_zero(marks) / 8; }

TEST(ByteSearch, WordMarksFindTheFirstMatchingByte) {
    std::mt19937 random(5);
    const char bytes[] = {'$', '\r', '"', '\\', '\x1f', ' ', 'a', '\x80', '\xff', '\0'};
    std::uniform_int_distribution<int> pick(0, sizeof bytes - 1);
    for (int round = 0; round < 20000; ++round) {
        char eight[8];
        for (char& c : eight) c = bytes[pick(random)];
        std::uint64_t word = 0;
        std::memcpy(&word, eight, sizeof word);
        const std::string_view text(eight, sizeof eight);
        const auto first_below = [&](unsigned char bound) {
            const auto at =
                std::find_if(text.begin(), text.end(), [&](char c) { return static_cast<unsigned char>(c) < bound; });
            return static_cast<std::size_t>(at - text.begin());
        };
        for (const char byte : bytes) {
            ASSERT_EQ(lowest_mark(marks_of_byte(word, byte)), std::min(text.find(byte), std::size_t{8})) << round;
        }
        for (const unsigned char bound : {1, 0x20, 0x80}) {
            ASSERT_EQ(lowest_mark(marks_of_bytes_below(word, bound)), first_below(bound)) << round;
        }
    }
}

TEST(ByteSearch, FindLastByteAgreesWithRfind) {
    EXPECT_EQ(find_last_byte("", '$'), std::string_view::npos);
    EXPECT_EQ(find_last_byte(std::string_view(), '$'), std::string_view::npos);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> length(0, 200);
    const char bytes[] = {'$', 'x', '\0', '\xe9'};
    for (const int kinds : {1, 2, 4}) {
        std::uniform_int_distribution<int> pick(0, kinds - 1);
        for (int round = 0; round < 2000; ++round) {
            std::string text(static_cast<std::size_t>(length(random)), ' ');
            for (char& c : text) c = kinds == 1 ? 'x' : bytes[pick(random)];
            for (const char byte : bytes) {
                ASSERT_EQ(find_last_byte(text, byte), std::string_view(text).rfind(byte)) << "text '" << text << "'";
            }
        }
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

// The places are found thirty-two a step where the processor allows, then
// sixteen a step, then one by one: over random texts of every length
// around those steps' edges, every place where a word's first two bytes
// stand must be visited once, in order, as a walk over each byte finds them,
// and a visit answering true must end the search there.
TEST(ByteSearch, AnyPairOpeningVisitsEveryPlaceInOrder) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> text_length(0, 140);
    std::uniform_int_distribution<int> pick(0, 3);
    const char bytes[] = {'a', 'b', 'c', '\0'};
    const std::array<std::string_view, 2> words = {"ab", "cab"};
    for (int round = 0; round < 20000; ++round) {
        std::string text(static_cast<std::size_t>(text_length(random)), ' ');
        for (char& c : text) c = bytes[pick(random)];
        std::vector<std::size_t> expected;
        for (std::size_t at = 0; at + 1 < text.size(); ++at) {
            if (text.compare(at, 2, "ab") == 0 || text.compare(at, 2, "ca") == 0) expected.push_back(at);
        }
        std::vector<std::size_t> visited;
        EXPECT_FALSE(any_pair_opening(text, words, [&](std::size_t at) {
            visited.push_back(at);
            return false;
        }));
        ASSERT_EQ(visited, expected) << "text '" << text << "'";
        if (expected.empty()) continue;
        const std::size_t stop = expected[expected.size() / 2];
        visited.clear();
        EXPECT_TRUE(any_pair_opening(text, words, [&](std::size_t at) {
            visited.push_back(at);
            return at == stop;
        }));
        ASSERT_EQ(visited.back(), stop) << "text '" << text << "'";
        ASSERT_EQ(visited.size(), expected.size() / 2 + 1) << "text '" << text << "'";
    }
}

// Every place of the byte is visited in order, and a visit that goes on
// from further on (past bytes it read itself) skips the places before that.
TEST(ByteSearch, ForEachPlaceOfByteVisitsEveryPlaceInOrder) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> text_length(0, 90);
    std::uniform_int_distribution<int> pick(0, 2);
    std::uniform_int_distribution<int> skip(1, 20);
    const char bytes[] = {'$', 'a', '\n'};
    for (int round = 0; round < 20000; ++round) {
        std::string text(static_cast<std::size_t>(text_length(random)), ' ');
        for (char& c : text) c = bytes[pick(random)];
        const std::size_t from = text.empty() ? 0 : static_cast<std::size_t>(random() % text.size());
        const std::size_t step = static_cast<std::size_t>(skip(random));
        std::vector<std::size_t> expected;
        for (std::size_t at = text.find('$', from); at != std::string::npos; at = text.find('$', at + step)) {
            expected.push_back(at);
        }
        std::vector<std::size_t> visited;
        for_each_place_of_byte(text, from, '$', [&](std::size_t at) {
            visited.push_back(at);
            return at + step;
        });
        ASSERT_EQ(visited, expected) << "text '" << text << "' from " << from << " step " << step;
    }
}

// The search steps from rare byte to rare byte and, where they come thick,
// hands the rest to find_bytes: over random texts of a few bytes, sparse
// and dense with the rare byte, long enough to turn thick midway, it must
// agree with std::string_view::find for every place of the rare byte.
TEST(ByteSearch, ContainsByRareByteAgreesWithFind) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> text_length(0, 600);
    std::uniform_int_distribution<int> needle_length(1, 6);
    std::uniform_int_distribution<int> pick(0, 2);
    std::uniform_int_distribution<int> percent(0, 99);
    const char common[] = {'a', 't', '\0'};
    for (int round = 0; round < 20000; ++round) {
        // The share of 'Z' in the text, from none to most of it.
        const int z_share = percent(random);
        std::string text(static_cast<std::size_t>(text_length(random)), ' ');
        for (char& c : text) c = percent(random) < z_share ? 'Z' : common[pick(random)];
        std::string needle(static_cast<std::size_t>(needle_length(random)), ' ');
        for (char& c : needle) c = percent(random) < 30 ? 'Z' : common[pick(random)];
        const bool expected = std::string_view(text).find(needle) != std::string_view::npos;
        for (std::size_t rare = 0; rare < needle.size(); ++rare) {
            ASSERT_EQ(contains_by_rare_byte(text, needle, rare), expected)
                << "text '" << text << "' needle '" << needle << "' rare " << rare;
        }
    }
}

// The marker a near-duplicate line carries, by its first 'Z', where it
// stands whole, cut short, at either end, and after a long run of 'Z' that
// hands the search to find_bytes.
TEST(ByteSearch, ContainsByRareByteFindsTheMarker) {
    const std::string_view marker = "// [FUZZY_DUP]";
    const std::string thick(5000, 'Z');
    const struct {
        std::string text;
        bool holds;
    } kCases[] = {
        {"", false},
        {"// [FUZZY_DUP]", true},
        {"x // [FUZZY_DUP]", true},
        {"// [FUZZY_DUP] x", true},
        {"// [FUZZY_DU", false},
        {"/ [FUZZY_DUP]", false},
        {"ZZZZZZ// [FUZZ// [FUZZY_DUP", false},
        {thick + "// [FUZZY_DUP]", true},
        {thick + "// [FUZZY_DUP" + thick, false},
        {"// [FUZZY_DUP]" + thick, true},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(contains_by_rare_byte(c.text, marker, marker.find('Z')), c.holds) << c.text.substr(0, 40);
    }
}

}  // namespace
}  // namespace zantibrel
