#include "base/utils/freed_pages.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace zantibrel {
namespace {

// The hint changes how pages come in, never what a block holds: a block
// filled before it keeps every byte, whatever its size and alignment, and
// stays writable after it.
TEST(PreferHugePages, KeepsWhatTheBlockHoldsAndLeavesItWritable) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    const struct {
        std::size_t offset;
        std::size_t bytes;
    } cases[] = {{0, 0}, {1, 100}, {0, 4 * kMiB - 1}, {3, 4 * kMiB}, {4097, 9 * kMiB + 5}, {0, 16 * kMiB}};
    for (const auto& c : cases) {
        std::string block(c.offset + c.bytes + 7, '\0');
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>('a' + i % 23);
        const std::string before = block;
        prefer_huge_pages(block.data() + c.offset, c.bytes);
        EXPECT_EQ(block, before) << c.offset << "+" << c.bytes;
        for (std::size_t i = c.offset; i < c.offset + c.bytes; i += 4096) block[i] = 'z';
        for (std::size_t i = c.offset; i < c.offset + c.bytes; i += 4096) ASSERT_EQ(block[i], 'z');
    }
}

}  // namespace
}  // namespace zantibrel
