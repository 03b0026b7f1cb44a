// gcc_log's search for groups of fixed words by their anchor bytes.

#include "plugins/gcc_log_plugin/words_by_anchor.hpp"

#include <bit>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/utils/fatal_error.hpp"
#include "base/utils/wide_byte_steps.hpp"

namespace zantibrel::gcc_log {

namespace {

// The order is shared: a byte's index here is its slot in anchors_, and both block scans load
// these entries by number. Another anchor byte needs another comparison in each of those scans as
// well as a larger anchors_.
constexpr std::array<char, 5> kAnchors = {'#', ':', 'C', 'G', ']'};
constexpr std::uint8_t kNotAnchor = 0xFF;

// Each byte's place in kAnchors, or kNotAnchor.
constexpr std::array<std::uint8_t, 256> kAnchorSlots = [] {
    // The table is indexed through unsigned char because plain char may be signed, and a byte from
    // 0x80 up would then give a negative index.
    std::array<std::uint8_t, 256> slots{};
    slots.fill(kNotAnchor);
    for (std::size_t slot = 0; slot < kAnchors.size(); ++slot) {
        slots[static_cast<unsigned char>(kAnchors[slot])] = static_cast<std::uint8_t>(slot);
    }
    return slots;
}();

std::uint8_t slot_of(char byte) { return kAnchorSlots[static_cast<unsigned char>(byte)]; }

}  // namespace

WordsByAnchor::WordsByAnchor(std::span<const Word> words) {
    // Slots index anchors_ directly, so the two sizes must agree.
    static_assert(std::tuple_size_v<decltype(anchors_)> == kAnchors.size());
    for (const Word& word : words) {
        // The first anchor byte in a word decides where it is filed: "error:" goes under ':' with
        // offset 5. An empty word has none and is refused like any other without an anchor. The
        // group limit keeps the shift below within 32 bits.
        const std::size_t offset = word.text.find_first_of(std::string_view(kAnchors.data(), kAnchors.size()));
        if (offset == std::string_view::npos || word.group >= 32) {
            throw FatalError("E_GCC_LOG_ANCHORED_WORD:" + std::string(word.text));
        }
        const std::uint32_t group_bit = std::uint32_t{1} << word.group;
        AnchorWords& anchor = anchors_[slot_of(word.text[offset])];
        // Only a view of the word is stored, so the characters behind it must outlive this object.
        anchor.words.push_back({word.text, offset, group_bit});
        // The tables gather the neighbours of all words under one anchor. "error:" and "note:"
        // allow 'r' and 'e' before the colon, and since both end with it, any byte may follow. A
        // pair may mix the neighbours of two words, so passing the tables proves nothing until the
        // word itself is compared.
        if (offset == 0) {
            anchor.byte_before.fill(true);
        } else {
            anchor.byte_before[static_cast<unsigned char>(word.text[offset - 1])] = true;
        }
        if (offset + 1 == word.text.size()) {
            anchor.byte_after.fill(true);
        } else {
            anchor.byte_after[static_cast<unsigned char>(word.text[offset + 1])] = true;
        }
        all_groups_ |= group_bit;
    }
}

inline bool WordsByAnchor::neighbours_allow(std::string_view text, std::size_t at) const {
    // The byte at this place must be an anchor byte: kNotAnchor would index far past the end of
    // anchors_.
    const AnchorWords& anchor = anchors_[slot_of(text[at])];
    // A word begins or ends with the anchor where the byte beside it is
    // missing, which both tables allow.
    return (at == 0 || anchor.byte_before[static_cast<unsigned char>(text[at - 1])]) &&
           (at + 1 == text.size() || anchor.byte_after[static_cast<unsigned char>(text[at + 1])]);
}

void WordsByAnchor::note_words_at(std::string_view text, std::size_t at, std::uint32_t& found) const {
    for (const Anchored& candidate : anchors_[slot_of(text[at])].words) {
        // Words of a group already found are skipped, as are words that would have to begin before
        // the text: "error:" cannot stand around a colon at place 3.
        if ((found & candidate.group_bit) != 0 || at < candidate.offset) continue;
        const std::size_t start = at - candidate.offset;
        // The first and last bytes rule out most places before the whole
        // comparison: where the anchor opens the word ("] Building"), the
        // first byte is the anchor itself, and the last one still tells.
        if (text.size() - start < candidate.word.size() || text[start] != candidate.word.front() ||
            text[start + candidate.word.size() - 1] != candidate.word.back()) {
            continue;
        }
        if (text.substr(start, candidate.word.size()) == candidate.word) found |= candidate.group_bit;
    }
}

bool WordsByAnchor::note_block(std::string_view text, std::size_t pos, std::uint32_t anchors,
                               std::uint32_t& found) const {
    // Each round clears the lowest set bit, so places are visited from left to right. With pos 32
    // and bits 2 and 4 set, places 34 and 36 are looked at. They index the whole text, so a word
    // that crosses a block's edge is still compared in full.
    for (; anchors != 0; anchors &= anchors - 1) {
        const std::size_t at = pos + static_cast<std::size_t>(std::countr_zero(anchors));
        if (!neighbours_allow(text, at)) continue;
        note_words_at(text, at, found);
        if (found == all_groups_) return true;
    }
    return false;
}

#if defined(ZANTIBREL_WIDE_BYTE_STEPS)
// The attribute lets this one function use AVX2 whatever the rest of the build targets, so it may
// run only after the processor check in groups_in.
__attribute__((target("avx2"))) bool WordsByAnchor::note_wide_steps(std::string_view text, std::size_t& pos,
                                                                    std::uint32_t& found) const {
    constexpr std::size_t kWideStep = 32;
    const __m256i hash = _mm256_set1_epi8(kAnchors[0]);
    const __m256i colon = _mm256_set1_epi8(kAnchors[1]);
    const __m256i upper_c = _mm256_set1_epi8(kAnchors[2]);
    const __m256i upper_g = _mm256_set1_epi8(kAnchors[3]);
    const __m256i bracket = _mm256_set1_epi8(kAnchors[4]);
    for (; pos + kWideStep <= text.size(); pos += kWideStep) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + pos));
        const __m256i hits = _mm256_or_si256(
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(bytes, hash), _mm256_cmpeq_epi8(bytes, colon)),
                            _mm256_or_si256(_mm256_cmpeq_epi8(bytes, upper_c), _mm256_cmpeq_epi8(bytes, upper_g))),
            _mm256_cmpeq_epi8(bytes, bracket));
        // The mask has one bit for each of the 32 bytes, the lowest for the byte at pos. The top
        // bit can make the int negative, and the cast keeps the bits as they are.
        if (note_block(text, pos, static_cast<std::uint32_t>(_mm256_movemask_epi8(hits)), found)) return true;
    }
    return false;
}
#else
bool WordsByAnchor::note_wide_steps(std::string_view, std::size_t&, std::uint32_t&) const { return false; }
#endif

std::uint32_t WordsByAnchor::groups_in(std::string_view text) const {
    std::uint32_t found = 0;
    // Without words there is nothing to find, and the text is not scanned.
    if (all_groups_ == 0) return found;
    std::size_t pos = 0;
    // The three scans share pos, each taking over where the last one stopped. Of 90 bytes, the
    // wide steps read 64, one step of sixteen reads up to 80, and the loop at the end reads the
    // last 10. Where a scan is not available, the next simply starts earlier.
    if (processor_takes_wide_byte_steps() && note_wide_steps(text, pos, found)) return found;
#if defined(__SSE2__)
    const __m128i hash = _mm_set1_epi8(kAnchors[0]);
    const __m128i colon = _mm_set1_epi8(kAnchors[1]);
    const __m128i upper_c = _mm_set1_epi8(kAnchors[2]);
    const __m128i upper_g = _mm_set1_epi8(kAnchors[3]);
    const __m128i bracket = _mm_set1_epi8(kAnchors[4]);
    for (; pos + 16 <= text.size(); pos += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + pos));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, hash), _mm_cmpeq_epi8(bytes, colon)),
                                      _mm_or_si128(_mm_cmpeq_epi8(bytes, upper_c), _mm_cmpeq_epi8(bytes, upper_g))),
                         _mm_cmpeq_epi8(bytes, bracket));
        if (note_block(text, pos, static_cast<std::uint32_t>(_mm_movemask_epi8(hits)), found)) return found;
    }
#endif
    for (; pos < text.size(); ++pos) {
        // The slot test must come first, because neighbours_allow takes only anchor bytes. This
        // loop alone gives the same result as the block scans.
        if (slot_of(text[pos]) == kNotAnchor || !neighbours_allow(text, pos)) continue;
        note_words_at(text, pos, found);
        if (found == all_groups_) return found;
    }
    return found;
}

}  // namespace zantibrel::gcc_log
