#include "core/rehydration_pipeline/fuzzy_patch.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "core/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

// What an index that does not read as a number stands for.
constexpr std::uint64_t kUnreadableIndex = 9999;

std::uint64_t read_index(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    std::uint64_t index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return kUnreadableIndex;
    return index;
}

}  // namespace

std::string apply_fuzzy_patch(std::string_view base, std::string_view patch) {
    if (patch.empty()) return std::string(base);
    std::vector<std::string_view> words = split_unicode_space(base);
    std::size_t item_begin = 0;
    while (item_begin <= patch.size()) {
        const std::size_t comma = std::min(patch.find(',', item_begin), patch.size());
        const std::string_view item = patch.substr(item_begin, comma - item_begin);
        item_begin = comma + 1;
        const std::size_t colon = item.find(':');
        if (colon == std::string_view::npos) continue;
        const std::uint64_t index = read_index(item.substr(0, colon));
        const std::string_view change = item.substr(colon + 1);
        const std::size_t arrow = change.find("->");
        if (arrow == std::string_view::npos || change.find("->", arrow + 2) != std::string_view::npos) continue;
        if (index < words.size()) words[index] = change.substr(arrow + 2);
    }
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) out += ' ';
        out += words[i];
    }
    return out;
}

}  // namespace zantibrel
