// TextBlocks: the stored texts of one table, in blocks that never move.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/dictionary_manager/stored_text.hpp"

namespace zantibrel {

// The stored texts of one table, packed one after another in blocks that
// never move and are given back all at once when the table goes. Blocks are
// of one size once a few small ones are filled (a table that stores little
// takes little), so the room taken beyond the texts stays a block's worth
// at any size; a text larger than a block gets a block of its own. A stored
// text is named by a 32-bit place, its block's number and its word in the
// block, which a table's slot holds beside part of the text's hash.
class TextBlocks {
public:
    // Never 0: a slot of all zero bits is free.
    using Place = std::uint32_t;

    struct Block {
        std::unique_ptr<std::uint32_t[]> words;
        std::size_t used = 0;  // in words
        std::size_t capacity = 0;
    };

    // Stores the text and its id; throws std::bad_alloc for a text
    // longer than StoredText::kMaxTextBytes or past what the places name.
    Place store(std::string_view text, std::uint64_t id);

    const StoredText& at(Place place) const {
        const Block& block = blocks_[(place >> kWordBits) - 1];
        return *reinterpret_cast<const StoredText*>(block.words.get() + (place & kWordMask));
    }

    // Visits every stored text with its place, in the order stored within
    // each block.
    template <class Visit>
    void for_each(Visit visit) const {
        for (std::size_t number = 0; number < blocks_.size(); ++number) visit_block(number, visit);
    }

    // Visits every stored text in the order for_each does, letting each
    // block go once its texts are visited: for texts read once more and
    // then no longer, so that whatever they are copied into takes the room
    // they leave. `before_block_goes` is called once each block's texts are
    // visited, while they are still there to read. Leaves no text stored.
    template <class Visit, class BlockGoes>
    void take_each(Visit visit, BlockGoes before_block_goes) {
        for (std::size_t number = 0; number < blocks_.size(); ++number) {
            visit_block(number, [&visit](Place, const StoredText& stored) { visit(stored); });
            before_block_goes();
            blocks_[number] = Block{};
        }
        blocks_.clear();
        filling_ = SIZE_MAX;
    }

    // Hands every block over whole: its texts stay where they are for as
    // long as the caller keeps it. Leaves no text stored.
    std::vector<Block> take_blocks() {
        filling_ = SIZE_MAX;
        return std::exchange(blocks_, {});
    }

private:
    static constexpr unsigned kWordBits = 12;
    static constexpr std::size_t kWordMask = (std::size_t{1} << kWordBits) - 1;
    // The size of the blocks after the first few: 16 KiB.
    static constexpr std::size_t kBlockWords = std::size_t{1} << kWordBits;
    static constexpr std::size_t kFirstBlockWords = 64;
    static constexpr std::size_t kMaxBlocks = (std::size_t{1} << (32 - kWordBits)) - 1;

    static Place place_of(std::size_t number, std::size_t word) {
        return static_cast<Place>((number + 1) << kWordBits | word);
    }
    template <class Visit>
    void visit_block(std::size_t number, Visit&& visit) const {
        const Block& block = blocks_[number];
        for (std::size_t word = 0; word < block.used;) {
            const auto& stored = *reinterpret_cast<const StoredText*>(block.words.get() + word);
            visit(place_of(number, word), stored);
            word += stored.words();
        }
    }
    // A new block of `words`, its number.
    std::size_t added_block(std::size_t words);
    // The block that takes `words` more: the one being filled, a new one of
    // the next size, or one of its own for a text larger than a block.
    std::size_t block_taking(std::size_t words);

    std::vector<Block> blocks_;
    // The block being filled, if any: blocks of their own are never filled.
    std::size_t filling_ = SIZE_MAX;
};

}  // namespace zantibrel
