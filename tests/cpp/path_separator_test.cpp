#include "core/utils/path_separator.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace zantibrel {
namespace {

TEST(PathSeparator, FindsTheFirstSlashOrBackslashFromTheStart) {
    struct Case {
        std::string_view text;
        std::size_t from;
        std::size_t expected;
    };
    constexpr std::size_t none = std::string_view::npos;
    const std::vector<Case> cases = {
        {"", 0, none},
        {"no separator here", 0, none},
        {"src/main.c", 0, 3},
        {"C:\\dir/x", 0, 2},
        {"a/b\\c", 2, 3},
        {"a/b", 2, none},
        {"\xC3\xA9/\xC3\xA9", 0, 2},
        {"end/", 4, none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(find_path_separator(c.text, c.from), c.expected) << c.text << " from " << c.from;
        EXPECT_EQ(find_path_separator(c.text, c.from), c.text.find_first_of("/\\", c.from)) << c.text;
    }
    EXPECT_TRUE(contains_path_separator("x\\y"));
    EXPECT_FALSE(contains_path_separator("x y"));
}

}  // namespace
}  // namespace zantibrel
