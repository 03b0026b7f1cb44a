// BlocksCopiedOut: a table's blocks of texts, each let go once every text in it is copied out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/utils/freed_bytes_step.hpp"
#include "core/dictionary_manager/text_blocks.hpp"

namespace zantibrel {

// The blocks taken from a table whose texts are copied once more, in an
// order of their own (a kind's texts in id order, into its section), and
// then no longer read: each block goes once the last of its texts is
// copied, so that what they are copied into takes the room they leave
// instead of standing beside them. The freed pages go back a step at a
// time, as the copy's room is not made from the blocks' freed room.
class BlocksCopiedOut {
public:
    // `texts` are the texts to be copied, in the order they will be; each
    // lies in one of `blocks`.
    BlocksCopiedOut(std::vector<TextBlocks::Block> blocks, const std::vector<const StoredText*>& texts);

    // The texts before `end` of the `texts` given are copied: lets go of
    // every block none of whose texts is left to copy.
    void copied_before(const std::vector<const StoredText*>& texts, std::size_t end);

private:
    static constexpr std::size_t kNoBlock = SIZE_MAX;

    // The block that holds `text`, or kNoBlock where none does.
    std::size_t block_of(const StoredText* text) const;

    std::vector<TextBlocks::Block> blocks_;  // by address
    // Where each block begins, kept once the block is gone.
    std::vector<const std::uint32_t*> starts_;
    std::vector<std::size_t> used_;    // words of each block, kept the same way
    std::vector<std::uint32_t> left_;  // of each block, its texts not copied yet
    std::size_t copied_ = 0;
    FreedBytesStep freed_;
};

}  // namespace zantibrel
