// fast_hash: a quick 64-bit hash of bytes, the same in every process.
#pragma once

#include <cstdint>
#include <string_view>

namespace zantibrel {

// A quick 64-bit hash of bytes for hash tables and for telling lines apart:
// a few multiplications per 16 bytes. The same value in every process and
// run for the same bytes and seed; not for anything an adversary may aim
// collisions at, so whatever it keys must still compare the texts.
std::uint64_t fast_hash(std::string_view bytes, std::uint64_t seed = 0);

}  // namespace zantibrel
