#include "result/section_entries.hpp"

#include "base/utils/freed_pages.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "section_list_of.hpp"

namespace zantibrel {
namespace {

using testing::list_of;
using testing::Pairs;

Pairs pairs_of(const SectionList& list) {
    Pairs pairs;
    for (std::size_t i = 0; i < list.size(); ++i) pairs.emplace_back(list.key(i), list.value(i));
    return pairs;
}

// Empty keys and values, texts past the short-string room and many entries
// (made on all cores) each come back where they were written.
TEST(SectionList, GivesBackEachKeyAndValueAsWritten) {
    Pairs many;
    for (int i = 0; i < 70000; ++i) {
        many.emplace_back("$P" + std::to_string(i + 1), "/usr/lib/x" + std::to_string(i) + std::string(i % 40, 'y'));
    }
    const Pairs tables[] = {
        {},
        {{"", ""}},
        {{"$P1", ""}, {"", "/a"}, {"$M2", "a repeated line long enough to live on the heap\n"}},
        many,
    };
    for (const Pairs& pairs : tables) {
        const SectionList list = list_of(pairs);
        EXPECT_EQ(list.size(), pairs.size());
        EXPECT_EQ(list.empty(), pairs.empty());
        EXPECT_EQ(pairs_of(list), pairs);
    }
}

// keep_if keeps the entries whose key it accepts, in their order, whatever
// stands beside them.
TEST(SectionList, KeepsTheAcceptedEntriesInTheirOrder) {
    const Pairs pairs = {{"$P1", "/first/path"},
                         {"$P2", "/second/longer/path/of/the/list"},
                         {"keep", "kept as it is"},
                         {"$P3", ""},
                         {"$P4", "/fourth"}};
    struct Case {
        std::vector<std::string_view> dropped;
        Pairs kept;
    };
    const Case cases[] = {
        {{}, pairs},
        {{"$P1"}, {pairs[1], pairs[2], pairs[3], pairs[4]}},
        {{"$P4"}, {pairs[0], pairs[1], pairs[2], pairs[3]}},
        {{"$P1", "$P3"}, {pairs[1], pairs[2], pairs[4]}},
        {{"$P2", "$P4"}, {pairs[0], pairs[2], pairs[3]}},
        {{"$P1", "$P2", "keep", "$P3", "$P4"}, {}},
    };
    for (const Case& c : cases) {
        SectionList list = list_of(pairs);
        list.keep_if([&](std::string_view key) {
            return std::find(c.dropped.begin(), c.dropped.end(), key) == c.dropped.end();
        });
        EXPECT_EQ(pairs_of(list), c.kept) << c.dropped.size();
    }
}

// A section copied into a list and made again is the section it was, in
// its order.
TEST(SectionList, ASectionCopiedAndMadeAgainIsTheSame) {
    StringMap section;
    section.insert_or_assign("$P2", "/usr/lib/x0000001/with/a/long/tail");
    section.insert_or_assign("$P1", "/usr/lib/x0000000");
    section.insert_or_assign("name", "");
    SectionList list(section);
    EXPECT_EQ(pairs_of(list),
              (Pairs{{"$P2", "/usr/lib/x0000001/with/a/long/tail"}, {"$P1", "/usr/lib/x0000000"}, {"name", ""}}));
    EXPECT_EQ(std::move(list).section(), section);
}

// A list reordered in waves, letting go of its source's pages as it goes,
// holds what a list made whole in the new order holds, whether its source
// is read in about its order, backwards or at random; the source is left
// empty. The large lists span several waves and many pages.
TEST(SectionList, AListReorderedInWavesIsTheListMadeInItsNewOrder) {
    const auto pairs_of_size = [](std::size_t count) {
        Pairs pairs;
        for (std::size_t i = 0; i < count; ++i) {
            pairs.emplace_back("$P" + std::to_string(i + 1), "/x" + std::to_string(i) + std::string(i % 45, 'y'));
        }
        return pairs;
    };
    const auto identity = [](std::size_t count) {
        std::vector<std::uint32_t> places(count);
        std::iota(places.begin(), places.end(), 0u);
        return places;
    };
    const auto reversed = [&](std::size_t count) {
        std::vector<std::uint32_t> places = identity(count);
        std::reverse(places.begin(), places.end());
        return places;
    };
    const auto shuffled = [&](std::size_t count) {
        std::vector<std::uint32_t> places = identity(count);
        std::shuffle(places.begin(), places.end(), std::mt19937(7));
        return places;
    };
    // Neighbours swapped in pairs of blocks: read about in order.
    const auto nearly_in_order = [&](std::size_t count) {
        std::vector<std::uint32_t> places = identity(count);
        for (std::size_t i = 0; i + 1000 < count; i += 2000) {
            std::swap_ranges(places.begin() + static_cast<std::ptrdiff_t>(i),
                             places.begin() + static_cast<std::ptrdiff_t>(i + 1000),
                             places.begin() + static_cast<std::ptrdiff_t>(i + 1000));
        }
        return places;
    };
    for (const std::size_t count : {std::size_t{0}, std::size_t{5}, std::size_t{280000}}) {
        const Pairs pairs = pairs_of_size(count);
        using Order = std::function<std::vector<std::uint32_t>(std::size_t)>;
        for (const Order& order : {Order(identity), Order(reversed), Order(shuffled), Order(nearly_in_order)}) {
            const std::vector<std::uint32_t> places = order(count);
            SectionList source = list_of(pairs);
            // Each entry renamed after its new place, its value as it was.
            const auto new_key = [](std::size_t place) { return "$N" + std::to_string(place); };
            const SectionList reordered = SectionList::reordered(
                source, places,
                [&](std::size_t place) {
                    return std::pair{new_key(place).size(), source.value(place).size()};
                },
                [&](std::size_t place, char* key, char* value) {
                    const std::string name = new_key(place);
                    std::copy(name.begin(), name.end(), key);
                    const std::string_view text = source.value(place);
                    std::copy(text.begin(), text.end(), value);
                });
            ASSERT_EQ(reordered.size(), count);
            std::size_t differing = 0;
            for (std::size_t i = 0; i < count; ++i) {
                differing += reordered.key(i) != new_key(places[i]) || reordered.value(i) != pairs[places[i]].second;
            }
            EXPECT_EQ(differing, 0u) << count;
            EXPECT_TRUE(source.empty());
        }
    }
}

// A list made in waves tells after each wave how many entries are written,
// rising to all of them (an empty list has no wave); a caller letting go of the pages its entries came
// from as it is told still gets every entry as it stood.
TEST(SectionList, AListMadeInWavesTellsWhatItHasWritten) {
    for (const std::size_t count : {std::size_t{0}, std::size_t{3}, std::size_t{280000}}) {
        std::vector<char> source;
        std::vector<std::size_t> ends;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string value = "/opt/x" + std::to_string(i) + std::string(i % 37, 'z');
            source.insert(source.end(), value.begin(), value.end());
            ends.push_back(source.size());
        }
        const auto begin_of = [&](std::size_t i) { return i == 0 ? std::size_t{0} : ends[i - 1]; };
        std::vector<std::size_t> told;
        const SectionList list = SectionList::made(
            count,
            [&](std::size_t i) {
                return std::pair{std::size_t{1}, ends[i] - begin_of(i)};
            },
            [&](std::size_t i, char* key, char* value) {
                *key = 'k';
                std::copy(source.begin() + static_cast<std::ptrdiff_t>(begin_of(i)),
                          source.begin() + static_cast<std::ptrdiff_t>(ends[i]), value);
            },
            [&](std::size_t written) {
                const std::size_t gone = told.empty() ? 0 : told.back();
                return_spare_pages(source.data() + begin_of(gone), begin_of(written) - begin_of(gone));
                told.push_back(written);
            });
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end())) << count;
        EXPECT_EQ(told.empty() ? 0 : told.back(), count);
        ASSERT_EQ(list.size(), count);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string expected = "/opt/x" + std::to_string(i) + std::string(i % 37, 'z');
            differing += list.key(i) != "k" || list.value(i) != expected;
        }
        EXPECT_EQ(differing, 0u) << count;
    }
}

}  // namespace
}  // namespace zantibrel
