// A hash that takes std::string and std::string_view alike, for maps searched by a view.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "base/utils/fast_hash.hpp"

namespace zantibrel {

// Hashes std::string and std::string_view alike, so that an unordered map
// keyed by std::string (with std::equal_to<>) can be searched with a view and
// no key is built just to look it up.
struct TransparentStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return fast_hash(text); }
    std::size_t operator()(const std::string& text) const { return fast_hash(text); }
    std::size_t operator()(const char* text) const { return fast_hash(text); }
};

}  // namespace zantibrel
