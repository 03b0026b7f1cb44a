#include "plugins/web_log_plugin/bytewise_sort.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace zantibrel::web_log {
namespace {

TEST(WebLogBytewiseSort, OrdersAsTheTextsCompare) {
    // Few byte values, so that texts share their first eight bytes, are
    // prefixes of one another, repeat, and hold zero bytes and bytes past
    // ASCII, which a signed reading would put first.
    const std::string alphabet = std::string("01.\xff\x80", 5) + std::string(1, '\0');
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::string> owned(random() % 40);
        for (std::string& text : owned) {
            const std::size_t length = random() % 14;
            for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        }
        std::vector<std::string_view> texts(owned.begin(), owned.end());
        std::vector<std::string_view> expected = texts;
        std::sort(expected.begin(), expected.end());
        sort_bytewise(texts);
        ASSERT_EQ(texts, expected) << "round " << round;
    }
}

}  // namespace
}  // namespace zantibrel::web_log
