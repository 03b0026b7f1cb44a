// Two fixed lists joined into one at compile time: a shared list and the entries a user adds after it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

namespace zantibrel {

template <class T, std::size_t N, std::size_t M>
constexpr std::array<T, N + M> concatenated_arrays(const std::array<T, N>& first, const std::array<T, M>& second) {
    std::array<T, N + M> joined{};
    std::copy(first.begin(), first.end(), joined.begin());
    std::copy(second.begin(), second.end(), joined.begin() + N);
    return joined;
}

}  // namespace zantibrel
