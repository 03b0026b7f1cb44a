/*
 * Checks a string map that iterates in insertion order, comparing its contents and lookups with
 * expected lists and with a second map filled one key at a time. That second map is the model for
 * construction from a whole list, which must give the same order, values and lookups. The random
 * generators have fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/utils/ordered_map.hpp"

namespace zantibrel {
namespace {

// Copies the entries in iteration order, so a comparison of the vectors checks order as well as
// content.
std::vector<std::pair<std::string, std::string>> entries(const StringMap& map) { return {map.begin(), map.end()}; }

TEST(OrderedMapTest, KeepsInsertionOrderAndReplacesInPlace) {
    StringMap map;
    map.insert_or_assign("b", "1");
    map.insert_or_assign("a", "2");
    // Assigning "b" again changes its value to "3" but leaves it in first place, ahead of "a".
    map.insert_or_assign("b", "3");
    const std::vector<std::pair<std::string, std::string>> expected{{"b", "3"}, {"a", "2"}};
    EXPECT_EQ(entries(map), expected);
    EXPECT_EQ(map.size(), 2u);
}

TEST(OrderedMapTest, FindsByViewAndTellsAbsentKeys) {
    StringMap map;
    EXPECT_EQ(map.find("x"), nullptr);
    map.insert_or_assign("", "empty key");
    map.insert_or_assign("$P1", "/usr/lib");
    const std::string text = "$P1 and more";
    // The view covers "$P1" in the middle of a longer text with no terminator after it, so the
    // lookup has to respect the view's length. The assertion stops the test before a null result
    // is dereferenced.
    ASSERT_NE(map.find(std::string_view(text).substr(0, 3)), nullptr);
    EXPECT_EQ(*map.find(std::string_view(text).substr(0, 3)), "/usr/lib");
    EXPECT_EQ(*map.find(""), "empty key");
    // Neither a prefix of a stored key nor an extension of it counts as a match.
    EXPECT_FALSE(map.contains("$P"));
    EXPECT_FALSE(map.contains("$P12"));
}

// Growing the index many times, with and without room reserved first, and
// copying the map, keeps every key reachable.
TEST(OrderedMapTest, EveryKeyStaysReachableAcrossGrowthAndCopies) {
    for (const std::size_t reserved : {std::size_t{0}, std::size_t{5000}}) {
        StringMap map;
        map.reserve(reserved);
        for (int i = 0; i < 5000; ++i) map.insert_or_assign("/dir/" + std::to_string(i), std::to_string(i * 7));
        const StringMap copy = map;
        StringMap moved = StringMap(copy);
        for (const StringMap* each :
             {static_cast<const StringMap*>(&map), &copy, static_cast<const StringMap*>(&moved)}) {
            ASSERT_EQ(each->size(), 5000u);
            for (int i = 0; i < 5000; i += 1) {
                const std::string* value = each->find("/dir/" + std::to_string(i));
                ASSERT_NE(value, nullptr) << i;
                EXPECT_EQ(*value, std::to_string(i * 7));
            }
            // Keys end at 4999, so this one is absent, and the search for it must end even in a
            // well-filled index.
            EXPECT_EQ(each->find("/dir/5000"), nullptr);
            EXPECT_EQ(each->begin()->first, "/dir/0");
        }
        EXPECT_TRUE(map == moved);
    }
}

// Taking entries over behaves as inserting them one by one: a later equal
// key gives the first entry its value.
TEST(OrderedMapTest, TakesEntriesOverAsIfInsertedInTurn) {
    // "$P2" goes from "a" to "c" and "$P1" from "b" to "e", each in its first place, which leaves
    // the order $P2, $P1, $P3.
    std::vector<StringMap::Entry> given{{"$P2", "a"}, {"$P1", "b"}, {"$P2", "c"}, {"$P3", "d"}, {"$P1", "e"}};
    StringMap inserted;
    for (const auto& [key, value] : given) inserted.insert_or_assign(key, value);
    StringMap taken(given);
    EXPECT_TRUE(taken == inserted);
    EXPECT_EQ(*taken.find("$P1"), "e");
    EXPECT_EQ(taken.size(), 3u);
    std::vector<StringMap::Entry> released = taken.release_entries();
    // Releasing the entries must clear the index with them, or a lookup would still lead to
    // entries the map no longer holds. The map can be filled again afterwards.
    EXPECT_TRUE(taken.empty());
    EXPECT_EQ(taken.find("$P1"), nullptr);
    EXPECT_EQ(released, (std::vector<StringMap::Entry>{{"$P2", "c"}, {"$P1", "e"}, {"$P3", "d"}}));
    taken.insert_or_assign("$P9", "again");
    EXPECT_EQ(*taken.find("$P9"), "again");
}

// Lists long enough that the index is built reading ahead, with keys met
// again near and far from their first place, are taken over as inserted.
TEST(OrderedMapTest, TakesLongListsWithRepeatsOverAsIfInsertedInTurn) {
    std::mt19937 random(7);
    for (const std::size_t count : {17u, 1000u, 40000u, 150000u}) {
        // Keys come from 0 to count / 2 inclusive, so repeats are certain: 17 entries share at
        // most 9 keys.
        std::uniform_int_distribution<std::size_t> key_number(0, count / 2);
        std::vector<StringMap::Entry> given;
        for (std::size_t i = 0; i < count; ++i) {
            // The value is the entry's position in the list, which shows whether the last of
            // several equal keys won.
            given.emplace_back("$M" + std::to_string(key_number(random)), std::to_string(i));
        }
        StringMap inserted;
        for (const auto& [key, value] : given) inserted.insert_or_assign(key, value);
        const StringMap taken(given);
        EXPECT_TRUE(taken == inserted) << count;
        // Looking up each key tests the index itself, beyond the order and values compared above.
        for (const auto& [key, value] : inserted) {
            const std::string* found = taken.find(key);
            ASSERT_NE(found, nullptr) << key;
            EXPECT_EQ(*found, value) << key;
        }
        // The number count lies above the largest one drawn, so this key is never in the list.
        EXPECT_EQ(taken.find("$M" + std::to_string(count)), nullptr);
    }
}

// A list long enough to be indexed on all cores, its keys all distinct, keeps
// its order and finds every key, as the same keys inserted in turn.
TEST(OrderedMapTest, TakesLongListsOfDistinctKeysOverAsIfInsertedInTurn) {
    std::mt19937 random(11);
    std::vector<std::size_t> numbers(150000);
    // Numbers 0 to 149999 each occur once, and the shuffle keeps insertion order from matching
    // numeric order.
    for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = i;
    std::shuffle(numbers.begin(), numbers.end(), random);
    std::vector<StringMap::Entry> given;
    for (const std::size_t number : numbers)
        given.emplace_back("$M" + std::to_string(number), std::to_string(number * 3));
    StringMap inserted;
    for (const auto& [key, value] : given) inserted.insert_or_assign(key, value);
    const StringMap taken(given);
    EXPECT_TRUE(taken == inserted);
    for (const std::size_t number : numbers) {
        const std::string* found = taken.find("$M" + std::to_string(number));
        ASSERT_NE(found, nullptr) << number;
        EXPECT_EQ(*found, std::to_string(number * 3));
    }
    EXPECT_EQ(taken.find("$M" + std::to_string(numbers.size())), nullptr);
}

TEST(OrderedMapTest, EqualityFollowsOrder) {
    StringMap ab;
    ab.insert_or_assign("a", "1");
    ab.insert_or_assign("b", "2");
    StringMap ba;
    ba.insert_or_assign("b", "2");
    ba.insert_or_assign("a", "1");
    // Both maps hold the same pairs, so order alone makes them unequal.
    EXPECT_FALSE(ab == ba);
    StringMap ab_again;
    ab_again.insert_or_assign("a", "1");
    ab_again.insert_or_assign("b", "2");
    EXPECT_TRUE(ab == ab_again);
}

}  // namespace
}  // namespace zantibrel
