/*
 * Hashes bytes to 64 bits under a two-word key, with the same result however the input is split
 * between writes. Bytes are gathered into eight-byte little-endian words and mixed into four state
 * words, and up to seven leftover bytes wait for the next write. Finishing works on a copy of the
 * state, so writing may go on afterwards.
 */
#include "base/utils/siphash.hpp"

#include <bit>
#include <cstring>

namespace zantibrel {

namespace {

void sip_round(std::uint64_t& v0, std::uint64_t& v1, std::uint64_t& v2, std::uint64_t& v3) {
    v0 += v1;
    v1 = std::rotl(v1, 13);
    v1 ^= v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = std::rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = std::rotl(v1, 17);
    v1 ^= v2;
    v2 = std::rotl(v2, 32);
}

// The first `count` (at most 8) bytes at `p` as a little-endian number.
std::uint64_t little_endian_word(const unsigned char* p, std::size_t count) {
    // Only a full word may be copied whole: with a smaller count the copy would read past the
    // input.
    if (count == 8 && std::endian::native == std::endian::little) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, sizeof word);
        return word;
    }
    std::uint64_t word = 0;
    // Goes from the last byte down so that p[0] ends lowest: bytes 01 02 03 give 0x030201.
    for (std::size_t i = count; i-- > 0;) word = (word << 8) | p[i];
    return word;
}

}  // namespace

template <int C, int D>
SipHasher<C, D>::SipHasher(std::uint64_t k0, std::uint64_t k1)
    : v0_(k0 ^ 0x736f6d6570736575ULL),
      v1_(k1 ^ 0x646f72616e646f6dULL),
      v2_(k0 ^ 0x6c7967656e657261ULL),
      v3_(k1 ^ 0x7465646279746573ULL) {}

template <int C, int D>
void SipHasher<C, D>::absorb(std::uint64_t m) {
    v3_ ^= m;
    for (int i = 0; i < C; ++i) sip_round(v0_, v1_, v2_, v3_);
    v0_ ^= m;
}

template <int C, int D>
void SipHasher<C, D>::write(std::string_view data) {
    total_len_ += data.size();
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    std::size_t n = data.size();
    // Complete the pending partial word first.
    while (tail_len_ != 0 && n != 0) {
        // With three bytes pending, the next one lands in bits 24 to 31.
        tail_ |= static_cast<std::uint64_t>(*p++) << (8 * tail_len_);
        --n;
        if (++tail_len_ == 8) {
            absorb(tail_);
            tail_ = 0;
            tail_len_ = 0;
        }
    }
    // Whole words straight from the input; a pending word is never left here
    // while bytes remain.
    for (; n >= 8; p += 8, n -= 8) absorb(little_endian_word(p, 8));
    if (n != 0) {
        tail_ = little_endian_word(p, n);
        tail_len_ = n;
    }
}

template <int C, int D>
std::uint64_t SipHasher<C, D>::finish() const {
    std::uint64_t v0 = v0_, v1 = v1_, v2 = v2_, v3 = v3_;
    // The tail fills at most seven bytes, which leaves the top one for the length modulo 256.
    // After 11 bytes it holds three of them under 0x0B; without the length, trailing zero bytes
    // could go unnoticed.
    const std::uint64_t last = tail_ | ((total_len_ & 0xFF) << 56);
    v3 ^= last;
    for (int i = 0; i < C; ++i) sip_round(v0, v1, v2, v3);
    v0 ^= last;
    v2 ^= 0xFF;
    for (int i = 0; i < D; ++i) sip_round(v0, v1, v2, v3);
    return v0 ^ v1 ^ v2 ^ v3;
}

// The member bodies are visible only here, so another pair of round counts needs its own line.
template class SipHasher<1, 3>;
template class SipHasher<2, 4>;

std::uint64_t siphash13(std::string_view data, std::uint64_t k0, std::uint64_t k1) {
    SipHasher13 h(k0, k1);
    h.write(data);
    return h.finish();
}

}  // namespace zantibrel
