// TextBlocks: placing each stored text in the block being filled, or in a block of its own.

#include "core/dictionary_manager/text_blocks.hpp"

#include <algorithm>
#include <new>

namespace zantibrel {

std::size_t TextBlocks::added_block(std::size_t words) {
    if (blocks_.size() == kMaxBlocks) throw std::bad_alloc();
    blocks_.push_back({std::make_unique_for_overwrite<std::uint32_t[]>(words), 0, words});
    return blocks_.size() - 1;
}

std::size_t TextBlocks::block_taking(std::size_t words) {
    if (words > kBlockWords) return added_block(words);
    if (filling_ != SIZE_MAX && blocks_[filling_].capacity - blocks_[filling_].used >= words) return filling_;
    const std::size_t next_size =
        filling_ == SIZE_MAX ? kFirstBlockWords : std::min(blocks_[filling_].capacity * 2, kBlockWords);
    filling_ = added_block(std::max(next_size, words));
    return filling_;
}

TextBlocks::Place TextBlocks::store(std::string_view text, std::uint64_t id) {
    if (text.size() > StoredText::kMaxTextBytes) throw std::bad_alloc();
    const std::size_t words = StoredText::words_for(text.size(), id);
    const std::size_t number = block_taking(words);
    Block& block = blocks_[number];
    // A block of its own starts at word 0, which its place can always name.
    const std::size_t word = block.used;
    StoredText::write(block.words.get() + word, text, id);
    block.used += words;
    return place_of(number, word);
}

}  // namespace zantibrel
