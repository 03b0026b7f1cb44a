// Dropping carriage returns so that every line ends with one line feed, in place.

#include "core/line_feed_endings/line_feed_endings.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/restore_limits/restore_stop.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zantibrel {

namespace {

constexpr std::size_t kBlock = 16;

// The marks of a block of sixteen bytes (the text holds at least one byte
// after it): one bit for each carriage return, and one for each the rule
// drops, as a line feed follows it.
struct BlockReturns {
    unsigned all;
    unsigned dropped;
};

BlockReturns returns_of_block(const char* block) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 1));
    const auto all = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))));
    const auto before_line_feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(next, _mm_set1_epi8('\n'))));
    return {all, all & before_line_feeds};
#else
    BlockReturns returns{0, 0};
    for (std::size_t i = 0; i < kBlock; ++i) {
        if (block[i] != '\r') continue;
        returns.all |= 1u << i;
        if (block[i + 1] == '\n') returns.dropped |= 1u << i;
    }
    return returns;
#endif
}

// Writes the kept bytes of the blocks from `at` on, while each holds a
// carriage return and a byte follows it, up to a stride of the stop check;
// returns where it stopped.
std::size_t write_blocks_with_returns(std::string_view text, std::size_t at, char* to, std::size_t& written) {
    const std::size_t stride_end = at + kRestoreStopStrideBytes;
    for (; at + kBlock < text.size() && at < stride_end; at += kBlock) {
        const BlockReturns returns = returns_of_block(text.data() + at);
        if (returns.all == 0) break;
        // Read whole before any of it is written over.
        char block[kBlock];
        std::memcpy(block, text.data() + at, kBlock);
        if (returns.dropped == 0) {
            std::memcpy(to + written, block, kBlock);
            written += kBlock;
            continue;
        }
        for (std::size_t i = 0; i < kBlock; ++i) {
            to[written] = block[i];
            written += (returns.dropped >> i & 1u) ^ 1u;
        }
    }
    return at;
}

// Writes the kept bytes from `at` to the end, where the rule for a final
// carriage return holds; returns how many.
std::size_t write_kept_of_last_bytes(std::string_view text, std::size_t at, FinalCarriageReturn final_cr, char* to) {
    const bool drop_final = final_cr == FinalCarriageReturn::dropped;
    std::size_t written = 0;
    for (; at < text.size(); ++at) {
        const char byte = text[at];
        const bool dropped = byte == '\r' && (at + 1 < text.size() ? text[at + 1] == '\n' : drop_final);
        if (!dropped) to[written++] = byte;
    }
    return written;
}

}  // namespace

std::size_t write_kept_by_line_feed_endings(std::string_view text, FinalCarriageReturn final_cr, char* to) {
    std::size_t written = 0;
    std::size_t at = 0;
    const auto move_up_to = [&](std::size_t end) {
        if (to + written != text.data() + at) std::memmove(to + written, text.data() + at, end - at);
        note_restored_bytes(end - at);
        written += end - at;
        at = end;
    };
    // The stretches without a carriage return are moved whole; from each
    // carriage return on, the blocks that hold one are written byte by byte.
    for (std::size_t cr = find_carriage_return(text); cr != std::string_view::npos;) {
        move_up_to(cr);
        const std::size_t blocks_from = at;
        at = write_blocks_with_returns(text, at, to, written);
        note_restored_bytes(at - blocks_from);
        if (at + kBlock >= text.size()) return written + write_kept_of_last_bytes(text, at, final_cr, to + written);
        cr = find_carriage_return(text, at);
    }
    move_up_to(text.size());
    return written;
}

std::size_t count_kept_by_line_feed_endings(std::string_view text, FinalCarriageReturn final_cr) {
    if (text.empty()) return 0;
    // Counted in blocks of at most 255 pairs in one byte, which cannot
    // overflow, so that the compiler counts in byte lanes.
    constexpr std::size_t kBlock = 255;
    const std::size_t pairs = text.size() - 1;
    std::size_t dropped = 0;
    for (std::size_t begin = 0; begin < pairs; begin += kBlock) {
        const std::size_t end = std::min(pairs, begin + kBlock);
        std::uint8_t block_dropped = 0;
        for (std::size_t i = begin; i < end; ++i) {
            block_dropped += static_cast<std::uint8_t>(static_cast<std::uint8_t>(text[i] == '\r') &
                                                       static_cast<std::uint8_t>(text[i + 1] == '\n'));
        }
        dropped += block_dropped;
    }
    if (final_cr == FinalCarriageReturn::dropped && text.back() == '\r') ++dropped;
    return text.size() - dropped;
}

std::size_t drop_carriage_returns_in_place(std::string& text, FinalCarriageReturn final_cr) {
    const std::size_t size = text.size();
    text.resize(write_kept_by_line_feed_endings(text, final_cr, text.data()));
    return size - text.size();
}

}  // namespace zantibrel
