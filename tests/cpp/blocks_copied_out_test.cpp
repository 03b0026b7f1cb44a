#include "core/dictionary_manager/blocks_copied_out.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace zantibrel {
namespace {

std::string text_of_size(std::size_t number, std::size_t size) {
    std::string text = std::to_string(number) + ":";
    text.resize(std::max(size, text.size()), static_cast<char>('a' + number % 26));
    return text;
}

// Blocks go only once none of their texts is left to copy, in whatever
// order the texts are copied: every text not copied yet reads back whole
// after each step, while room the size of a block is taken and scribbled
// over (reusing any block let go too early). A text in none of the blocks
// is passed over.
TEST(BlocksCopiedOut, EveryTextLeftToCopyStaysReadableWhateverTheOrder) {
    struct Case {
        const char* name;
        std::size_t stride;  // the copy order visits the texts this far apart, round and round
        std::size_t step;    // texts copied between checks
    };
    const std::vector<Case> cases = {
        {"in the order stored", 1, 97},
        {"far apart", 37, 50},
        {"one at a time, far apart", 101, 1},
    };
    for (const Case& c : cases) {
        TextBlocks blocks;
        std::vector<std::string> expected;
        std::vector<const StoredText*> stored;
        for (std::size_t n = 0; n < 3000; ++n) {
            // Texts larger than a block now and then, among short ones.
            expected.push_back(text_of_size(n, n % 500 == 3 ? 20000 + n : 5 + n % 40));
            stored.push_back(&blocks.at(blocks.store(expected.back(), n + 1)));
        }
        TextBlocks elsewhere;
        const std::string foreign = "a text of another table";
        const StoredText& foreign_text = elsewhere.at(elsewhere.store(foreign, 1));

        std::vector<const StoredText*> order;
        std::vector<std::string> order_expected;
        for (std::size_t start = 0; start < c.stride; ++start) {
            for (std::size_t n = start; n < stored.size(); n += c.stride) {
                order.push_back(stored[n]);
                order_expected.push_back(expected[n]);
            }
        }
        order.insert(order.begin() + 10, &foreign_text);
        order_expected.insert(order_expected.begin() + 10, foreign);

        BlocksCopiedOut copied(blocks.take_blocks(), order);
        for (std::size_t end = 0; end < order.size();) {
            end = std::min(order.size(), end + c.step);
            copied.copied_before(order, end);
            std::vector<std::unique_ptr<char[]>> scribbles;
            for (int i = 0; i < 4; ++i) {
                scribbles.emplace_back(new char[16384]);
                std::memset(scribbles.back().get(), '#', 16384);
            }
            for (std::size_t i = end; i < order.size(); ++i) {
                ASSERT_EQ(order[i]->text(), order_expected[i]) << c.name << " text " << i << " after " << end;
            }
        }
    }
}

}  // namespace
}  // namespace zantibrel
