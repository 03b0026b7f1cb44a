#include "core/dictionary_manager/id_slots.hpp"

#include "core/dictionary_manager/text_id_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace zantibrel {
namespace {

std::vector<std::pair<std::uint64_t, std::string>> visited(const IdSlots& slots) {
    std::vector<std::pair<std::uint64_t, std::string>> seen;
    slots.for_each([&](std::uint64_t id, const StoredText& stored) { seen.emplace_back(id, stored.text()); });
    return seen;
}

// Ids are set out of order and may skip whole segments (a worker's id block
// can start far above the ids in use); every set id is visited, in id order.
TEST(IdSlots, VisitsEverySetIdInIdOrderWhateverSegmentsWereMade) {
    const std::vector<std::uint64_t> cases[] = {
        {},
        {1},
        {1000, 3},
        {1u << 20, 0, 7, 8},
        {(std::uint64_t{1} << 16) + 5, 2},
        // Each side of where the doubling segments end and the leaves of
        // one size begin, and of the first leaves' ends.
        {4093, 4094, 4095, 4096, 8190, 8191, 12286, 12287, 4097 * 4096},
        {(std::uint64_t{1} << 26) + 3, 5},
    };
    for (const auto& ids : cases) {
        std::vector<std::string> names;
        for (const std::uint64_t id : ids) names.push_back("t" + std::to_string(id));
        TextIdTable table;
        std::vector<const StoredText*> texts;
        for (std::size_t i = 0; i < ids.size(); ++i) texts.push_back(&table.store(HashedText(names[i]), ids[i]));
        IdSlots slots;
        for (std::size_t i = 0; i < ids.size(); ++i) slots.set(ids[i], texts[i]);

        std::vector<std::pair<std::uint64_t, std::string>> expected;
        for (std::size_t i = 0; i < ids.size(); ++i) expected.emplace_back(ids[i], names[i]);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(visited(slots), expected) << ids.size();
        for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(slots.get(ids[i]), texts[i]);

        // Taken, the slots are visited as for_each visits them, each part's
        // room told as it goes, and no id has a text afterwards.
        IdSlots taken;
        for (std::size_t i = 0; i < ids.size(); ++i) taken.set(ids[i], texts[i]);
        std::vector<std::pair<std::uint64_t, std::string>> taken_order;
        std::size_t bytes_gone = 0;
        taken.take_each(
            [&](std::uint64_t id, const StoredText& stored) { taken_order.emplace_back(id, stored.text()); },
            [&](std::size_t bytes) { bytes_gone += bytes; });
        EXPECT_EQ(taken_order, expected) << ids.size();
        EXPECT_EQ(bytes_gone > 0, !ids.empty()) << ids.size();
        EXPECT_TRUE(visited(taken).empty()) << ids.size();
        for (const std::uint64_t id : ids) EXPECT_EQ(taken.get(id), nullptr) << id;

        // Cleared, no id has a text, and an id set again is found again.
        slots.clear();
        EXPECT_TRUE(visited(slots).empty()) << ids.size();
        for (const std::uint64_t id : ids) EXPECT_EQ(slots.get(id), nullptr) << id;
        if (ids.empty()) continue;
        slots.set(ids.front(), texts.front());
        EXPECT_EQ(visited(slots), (std::vector<std::pair<std::uint64_t, std::string>>{{ids.front(), names.front()}}));
    }
}

}  // namespace
}  // namespace zantibrel
