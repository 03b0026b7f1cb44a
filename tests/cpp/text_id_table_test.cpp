#include "core/dictionary_manager/text_id_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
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
        for (const auto& [text, id] : stored) EXPECT_EQ(plain.at(std::string(text->text())), id);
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

// A text of `size` bytes, told apart from the others by its number.
std::string numbered_text(std::size_t number, std::size_t size) {
    std::string text = std::to_string(number) + ":";
    text.resize(std::max(size, text.size()), static_cast<char>('a' + number % 26));
    return text.substr(0, size);
}

struct StoreCase {
    const char* name;
    // The size of each text, in the order stored; sizes repeat numbers
    // apart, so many of one size fill blocks to every end.
    std::vector<std::size_t> sizes;
    std::uint64_t first_id;
    // Slots let go before every this many stores (0: never).
    std::size_t release_every;
};

// Every text stored is found under its id and read back whole through what
// `store` gave, after all the stores: however the texts fell across block
// ends, whether a text had a block of its own, and across ids past 32 bits.
TEST(TextIdTable, GivesBackEveryTextWhereverItWasStored) {
    std::vector<std::size_t> every_size_to_300;
    for (std::size_t n = 0; n < 6000; ++n) every_size_to_300.push_back(n % 301);
    std::vector<std::size_t> large_among_small;
    for (std::size_t n = 0; n < 600; ++n) large_among_small.push_back(n % 50 == 7 ? 70000 + n : 17 + n % 5);
    const std::vector<StoreCase> cases = {
        {"sizes 0 to 300 across many blocks", every_size_to_300, 1, 0},
        {"the same, slots let go now and then", every_size_to_300, 1, 777},
        {"texts larger than a block among short ones", large_among_small, 5, 0},
        {"a block's size and one word either side", {65536 - 20, 65536 - 16, 65536 - 12, 65536 + 4, 3, 65536}, 1, 2},
        {"empty texts first", {0, 0, 1, 0}, 1, 0},
        {"ids past 32 bits", every_size_to_300, (std::uint64_t{1} << 32) - 3000, 1000},
    };
    for (const StoreCase& c : cases) {
        TextIdTable table;
        std::vector<std::string> texts;
        std::vector<const StoredText*> stored;
        for (std::size_t n = 0; n < c.sizes.size(); ++n) {
            if (c.release_every != 0 && n % c.release_every == 0) table.release_slots();
            texts.push_back(numbered_text(n, c.sizes[n]));
            const HashedText key(texts.back());
            if (table.find(key)) continue;  // an empty text again
            stored.push_back(&table.store(key, c.first_id + n));
            EXPECT_EQ(stored.back()->text(), texts.back()) << c.name << " " << n;
        }
        table.release_slots();
        for (std::size_t n = 0; n < texts.size(); ++n) {
            const std::optional<std::uint64_t> id = table.find(HashedText(texts[n]));
            ASSERT_TRUE(id) << c.name << " " << n;
            EXPECT_EQ(texts[*id - c.first_id], texts[n]) << c.name << " " << n;
        }
        EXPECT_EQ(table.size(), stored.size()) << c.name;
        for (const StoredText* text : stored) {
            const std::uint64_t n = text->id() - c.first_id;
            EXPECT_EQ(text->text(), texts[n]) << c.name << " " << n;
        }
        EXPECT_EQ(table.find(HashedText(numbered_text(c.sizes.size(), 10))), std::nullopt) << c.name;
    }
}

// A stored text takes its bytes and two words, rounded up to a word: a
// dictionary of millions of short texts is mostly these records, and a word
// more in each is tens of megabytes. An id past 32 bits takes a word more.
TEST(TextIdTable, StoresAShortTextInItsBytesAndTwoWords) {
    struct RoomCase {
        std::size_t text_bytes;
        std::uint64_t first_id;
        std::size_t words_each;
    };
    for (const RoomCase& c :
         {RoomCase{17, 1, 7}, RoomCase{16, 1, 6}, RoomCase{0, 1, 2}, RoomCase{17, std::uint64_t{1} << 32, 8}}) {
        TextIdTable table;
        // Texts of one size are told apart by their numbers; the empty one is one text.
        const std::size_t texts = c.text_bytes == 0 ? 1 : 5000;
        for (std::size_t n = 0; n < texts; ++n) table.store(HashedText(numbered_text(n, c.text_bytes)), c.first_id + n);
        std::size_t words = 0;
        for (const TextBlocks::Block& block : table.take_blocks()) words += block.used;
        EXPECT_EQ(words, texts * c.words_each) << c.text_bytes << " bytes, id " << c.first_id;
    }
}

}  // namespace
}  // namespace zantibrel
