// CaptureList: the capture groups of one match, an absent group kept apart from an empty one.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace zantibrel {

// One capture group of a match: absent when the group did not take part,
// which is distinct from a group that matched the empty text.
using Capture = std::optional<std::string_view>;

// The groups of one match. Patterns rarely have more than a few groups, so
// those live inside the list and a match costs no allocation; only a pattern
// with more groups spills them to the heap.
class CaptureList {
public:
    static constexpr std::size_t kInlineGroups = 8;

    explicit CaptureList(std::size_t count) : size_(count) {
        if (count > kInlineGroups) spilled_.resize(count);
    }

    std::size_t size() const { return size_; }
    Capture& operator[](std::size_t index) { return data()[index]; }
    const Capture& operator[](std::size_t index) const { return data()[index]; }
    const Capture* begin() const { return data(); }
    const Capture* end() const { return data() + size_; }

private:
    Capture* data() { return size_ > kInlineGroups ? spilled_.data() : inline_.data(); }
    const Capture* data() const { return size_ > kInlineGroups ? spilled_.data() : inline_.data(); }

    std::size_t size_;
    std::array<Capture, kInlineGroups> inline_{};
    std::vector<Capture> spilled_;
};

}  // namespace zantibrel
