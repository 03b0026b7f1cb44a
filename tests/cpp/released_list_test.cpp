/*
 * Hands lists with large buffers to release_list and checks that each ends up empty, with no more
 * capacity than a new one.
 */
#include "base/utils/released_list.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zantibrel {
namespace {

template <class List>
void expect_released(List list) {
    // Without spare room to begin with, the capacity check below would prove nothing.
    ASSERT_GT(list.capacity(), 1000u);
    release_list(list);
    EXPECT_TRUE(list.empty());
    // A string keeps its short-text room; anything past it is gone.
    EXPECT_LE(list.capacity(), List().capacity());
}

TEST(ReleasedList, HoldsNoRoomOnceReleased) {
    expect_released(std::vector<std::uint32_t>(5000, 7));
    expect_released(std::vector<std::string>(2000, "a text longer than a short string's room"));
    expect_released(std::string(5000, 'x'));
    std::vector<std::uint8_t> reserved;
    reserved.reserve(4096);
    // Moved, since a copy of this empty vector need not keep the 4096 reserved bytes.
    expect_released(std::move(reserved));
}

}  // namespace
}  // namespace zantibrel
