// Texts sorted in bytewise order, by their first eight bytes first.
#include "plugins/web_log_plugin/bytewise_sort.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace zantibrel::web_log {

namespace {

constexpr std::size_t kHeadBytes = 8;

// The first eight bytes, a shorter text padded with zero bytes, as an
// unsigned number whose order is their bytewise order. Where two heads
// differ, the texts differ at that byte, or one of them ended before it
// and is a prefix of the other: either way the heads order them as the
// bytes do.
std::uint64_t head_of(std::string_view text) {
    std::uint64_t head = 0;
    const std::size_t n = std::min(text.size(), kHeadBytes);
    for (std::size_t i = 0; i < n; ++i) head |= std::uint64_t{static_cast<unsigned char>(text[i])} << (56 - 8 * i);
    return head;
}

}  // namespace

void sort_bytewise(std::vector<std::string_view>& texts) {
    using Keyed = std::pair<std::uint64_t, std::string_view>;
    std::vector<Keyed> keyed;
    keyed.reserve(texts.size());
    for (const std::string_view text : texts) keyed.emplace_back(head_of(text), text);
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = keyed[i].second;
}

}  // namespace zantibrel::web_log
