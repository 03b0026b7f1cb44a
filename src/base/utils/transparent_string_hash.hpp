#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace zantibrel {

// Hashes std::string and std::string_view alike, so that an unordered map
// keyed by std::string (with std::equal_to<>) can be searched with a view and
// no key is built just to look it up.
struct TransparentStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    std::size_t operator()(const std::string& text) const { return std::hash<std::string_view>{}(text); }
    std::size_t operator()(const char* text) const { return std::hash<std::string_view>{}(text); }
};

}  // namespace zantibrel
