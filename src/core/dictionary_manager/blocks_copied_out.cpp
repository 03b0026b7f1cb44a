// Letting a table's blocks of texts go as the texts in them are copied out.

#include "core/dictionary_manager/blocks_copied_out.hpp"

#include <algorithm>
#include <functional>
#include <utility>

#include "base/utils/freed_pages.hpp"
#include "base/utils/thread_stop_check.hpp"

namespace zantibrel {

namespace {

// Counts each block's whole capacity, not just its used words, as that is the room that comes
// free.
std::size_t bytes_of(const std::vector<TextBlocks::Block>& blocks) {
    std::size_t bytes = 0;
    for (const TextBlocks::Block& block : blocks) bytes += block.capacity * sizeof(std::uint32_t);
    return bytes;
}

}  // namespace

// `left_` and `freed_` are sized from `blocks_`, so `blocks_` must stay declared ahead of them.
BlocksCopiedOut::BlocksCopiedOut(std::vector<TextBlocks::Block> blocks, const std::vector<const StoredText*>& texts)
    : blocks_(std::move(blocks)), left_(blocks_.size(), 0), freed_(freed_step_for(bytes_of(blocks_))) {
    // block_of searches by address; std::less orders pointers into separate allocations, which a
    // bare `<` need not.
    std::sort(blocks_.begin(), blocks_.end(), [](const TextBlocks::Block& a, const TextBlocks::Block& b) {
        return std::less<const std::uint32_t*>()(a.words.get(), b.words.get());
    });
    starts_.reserve(blocks_.size());
    used_.reserve(blocks_.size());
    for (const TextBlocks::Block& block : blocks_) {
        starts_.push_back(block.words.get());
        used_.push_back(block.used);
    }
    for (const StoredText* text : texts) {
        stop_if_asked_now_and_then();
        if (const std::size_t block = block_of(text); block != kNoBlock) ++left_[block];
    }
}

// `copied_` carries over between calls, so a text is counted off once: ends of 3 and then 5 handle
// texts 0 to 2, then 3 and 4. `texts` must be the constructor's list, unchanged in order.
void BlocksCopiedOut::copied_before(const std::vector<const StoredText*>& texts, std::size_t end) {
    for (; copied_ < end; ++copied_) {
        const std::size_t block = block_of(texts[copied_]);
        if (block == kNoBlock || --left_[block] > 0) continue;
        // The capacity is read before the block is reset on the next line.
        freed_.let_go_of(blocks_[block].capacity * sizeof(std::uint32_t));
        blocks_[block] = TextBlocks::Block{};
    }
}

std::size_t BlocksCopiedOut::block_of(const StoredText* text) const {
    const auto* word = reinterpret_cast<const std::uint32_t*>(text);
    // The last block that begins at or before the text's first word.
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), word, std::less<const std::uint32_t*>());
    if (after == starts_.begin()) return kNoBlock;
    const auto block = static_cast<std::size_t>(after - starts_.begin()) - 1;
    // With blocks at words 100 and 200, the first using 40, word 130 is in block 0 but 150 is in
    // none.
    return std::less<const std::uint32_t*>()(word, starts_[block] + used_[block]) ? block : kNoBlock;
}

}  // namespace zantibrel
