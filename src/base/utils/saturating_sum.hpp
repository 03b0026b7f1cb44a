// Sums and products of counts that stay at the top instead of wrapping.
#pragma once

#include <cstdint>
#include <limits>

namespace zantibrel {

// a + b, or the largest value where the sum would wrap: a total that
// overflows stays at the top instead of starting again from zero.
inline std::uint64_t saturating_sum(std::uint64_t a, std::uint64_t b) {
    std::uint64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<std::uint64_t>::max() : sum;
}

// a * b, or the largest value where the product would wrap.
inline std::uint64_t saturating_product(std::uint64_t a, std::uint64_t b) {
    std::uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<std::uint64_t>::max() : product;
}

}  // namespace zantibrel
