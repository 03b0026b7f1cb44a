// ByteSetByHalves: a set of bytes as two sixteen-entry tables, tested sixteen bytes at a time.
#pragma once

#include <array>
#include <cstddef>

#include "base/utils/wide_byte_steps.hpp"

namespace zantibrel {

// A set of bytes kept as two tables of sixteen entries, indexed by the low
// and by the high four bits of a byte: a byte is in the set where its two
// entries share a bit, one bit standing for each high half that bytes of the
// set have, so eight high halves at most. A processor with AVX2 looks up
// thirty-two bytes at once, one shuffle for each table, however many bytes
// the set holds. Each table is written twice, once for each sixteen-byte
// half of such a step.
class ByteSetByHalves {
public:
    // False, and the set unchanged, where the byte would bring a ninth high half.
    bool add(unsigned char byte) {
        const unsigned high_half = byte >> 4;
        if (high_[high_half] == 0) {
            if (bits_taken_ == 8) return false;
            high_[high_half] = high_[high_half + kHalf] = static_cast<unsigned char>(1u << bits_taken_++);
        }
        const unsigned low_half = byte & 0x0Fu;
        low_[low_half] = low_[low_half + kHalf] = static_cast<unsigned char>(low_[low_half] | high_[high_half]);
        return true;
    }

    void remove(unsigned char byte) {
        const unsigned low_half = byte & 0x0Fu;
        low_[low_half] = low_[low_half + kHalf] = static_cast<unsigned char>(low_[low_half] & ~high_[byte >> 4]);
    }

    bool contains(unsigned char byte) const { return (low_[byte & 0x0Fu] & high_[byte >> 4]) != 0; }

#if defined(ZANTIBREL_WIDE_BYTE_STEPS)
    // All ones in each byte that is not in the set, zero in the others.
    __attribute__((target("avx2"))) __m256i outside(__m256i bytes) const {
        const __m256i four_bits = _mm256_set1_epi8(0x0F);
        const __m256i low = _mm256_shuffle_epi8(_mm256_load_si256(reinterpret_cast<const __m256i*>(low_.data())),
                                                _mm256_and_si256(bytes, four_bits));
        const __m256i high = _mm256_shuffle_epi8(_mm256_load_si256(reinterpret_cast<const __m256i*>(high_.data())),
                                                 _mm256_and_si256(_mm256_srli_epi16(bytes, 4), four_bits));
        return _mm256_cmpeq_epi8(_mm256_and_si256(low, high), _mm256_setzero_si256());
    }
#endif

private:
    static constexpr std::size_t kHalf = 16;

    alignas(2 * kHalf) std::array<unsigned char, 2 * kHalf> low_{};
    alignas(2 * kHalf) std::array<unsigned char, 2 * kHalf> high_{};
    unsigned bits_taken_ = 0;
};

}  // namespace zantibrel
