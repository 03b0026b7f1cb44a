#include "core/dictionary_manager/text_id_table.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace zantibrel {
namespace {

std::string random_text(std::mt19937_64& random) {
    // Short texts over few letters, so that many repeat.
    std::string text(random() % 4, 'a');
    for (char& c : text) c = static_cast<char>('a' + random() % 3);
    return text;
}

// Random texts stored and searched in turn, as a dictionary does, against
// a plain map, the table's slots let go every `release_every` steps (0:
// never); the stored texts are read back through the views `store` gave,
// after all the growth.
void expect_agreement_with_a_plain_map(std::uint64_t release_every) {
    for (const std::size_t seed : {1u, 2u, 3u}) {
        std::mt19937_64 random(seed);
        TextIdTable table;
        std::unordered_map<std::string, std::uint64_t> plain;
        std::vector<std::pair<const StoredText*, std::uint64_t>> stored;
        for (std::uint64_t step = 0; step < 20000; ++step) {
            if (release_every != 0 && step % release_every == 0) table.release_slots();
            std::string text = random_text(random) + std::to_string(random() % 5000);
            const HashedText key(text);
            const auto found = table.find(key);
            const auto expected = plain.find(text);
            ASSERT_EQ(found.has_value(), expected != plain.end()) << text;
            if (found) {
                EXPECT_EQ(*found, expected->second) << text;
                continue;
            }
            stored.emplace_back(&table.store(key, step), step);
            plain.emplace(std::move(text), step);
            text.assign("overwritten");
        }
        EXPECT_EQ(table.size(), plain.size());
        for (const auto& [text, id] : stored) {
            EXPECT_EQ(plain.at(std::string(text->text)), id);
            EXPECT_EQ(text->hash, HashedText(text->text).hash);
        }
    }
}

TEST(TextIdTable, AgreesWithAPlainMapThroughGrowth) { expect_agreement_with_a_plain_map(0); }

// Slots let go at many sizes, also while the table is empty, are
// placed again by the next find or store.
TEST(TextIdTable, AgreesWithAPlainMapWhenItsSlotsAreLetGoBetweenSteps) {
    for (const std::uint64_t release_every : {97u, 1024u}) expect_agreement_with_a_plain_map(release_every);
}

// Texts that all share one hash (as a poor or aimed hash might give) are told
// apart by their texts, and a text of that hash not stored is not found.
TEST(TextIdTable, TellsApartTextsOfEqualHashes) {
    for (const std::size_t hash : {std::size_t{0}, std::size_t{12345}, ~std::size_t{0}}) {
        TextIdTable table;
        constexpr std::uint64_t kTexts = 300;
        for (std::uint64_t id = 0; id < kTexts; ++id) table.store(HashedText("text" + std::to_string(id), hash), id);
        for (std::uint64_t id = 0; id < kTexts; ++id) {
            EXPECT_EQ(table.find(HashedText("text" + std::to_string(id), hash)), id);
        }
        EXPECT_EQ(table.find(HashedText("text" + std::to_string(kTexts), hash)), std::nullopt);
    }
}

TEST(TextIdTable, FindsNothingWhileEmptyAndStoresTheEmptyText) {
    TextIdTable table;
    table.prefetch(HashedText("a").hash);
    EXPECT_EQ(table.find(HashedText("")), std::nullopt);
    table.store(HashedText(""), 7);
    EXPECT_EQ(table.find(HashedText("")), 7u);
    EXPECT_EQ(table.find(HashedText("a")), std::nullopt);
}

}  // namespace
}  // namespace zantibrel
