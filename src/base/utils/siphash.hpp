#pragma once

#include <cstdint>
#include <string_view>

namespace zantibrel {

// Streaming SipHash with C compression and D finalisation rounds and a
// 128-bit key. Deterministic across processes for a fixed key.
template <int C, int D>
class SipHasher {
public:
    SipHasher(std::uint64_t k0, std::uint64_t k1);
    void write(std::string_view data);
    std::uint64_t finish() const;

private:
    void absorb(std::uint64_t m);
    std::uint64_t v0_, v1_, v2_, v3_;
    std::uint64_t tail_ = 0;    // pending bytes, little-endian
    std::size_t tail_len_ = 0;  // how many bytes tail_ holds (0..7)
    std::uint64_t total_len_ = 0;
};

using SipHasher13 = SipHasher<1, 3>;
using SipHasher24 = SipHasher<2, 4>;

extern template class SipHasher<1, 3>;
extern template class SipHasher<2, 4>;

std::uint64_t siphash13(std::string_view data, std::uint64_t k0, std::uint64_t k1);

}  // namespace zantibrel
