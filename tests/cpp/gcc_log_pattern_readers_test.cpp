#include "plugins/gcc_log_plugin/pattern_readers.hpp"

#include <gtest/gtest.h>

#include "plugins/gcc_log_plugin/patterns.hpp"
#include "random_text.hpp"

namespace zantibrel::gcc_log {
namespace {

void expect_include_paths_as_pattern(std::string_view text) {
    EXPECT_EQ(gcc_include_path_matches(text), gcc_include_path_regex().find_all_whole(text)) << text;
}

void expect_ninja_step_as_pattern(std::string_view text) {
    const auto read = read_ninja_step(text);
    const auto match = ninja_step_regex().find(text);
    ASSERT_EQ(read.has_value(), match.has_value()) << text;
    if (!read) return;
    EXPECT_EQ(read->step, *match->groups[kNinjaStep]) << text;
    EXPECT_EQ(read->message, *match->groups[kNinjaMessage]) << text;
    // Views into the text, not copies.
    EXPECT_EQ(read->message.data(), match->groups[kNinjaMessage]->data()) << text;
}

TEST(GccLogPatternReaders, IncludePathsAsThePatternFindsThem) {
    struct Case {
        std::string text;
        std::vector<std::string_view> expected;
    };
    const Case cases[] = {
        {"gcc -I/usr/include -L./lib -L../lib -c a.c", {"-I/usr/include", "-L../lib"}},
        {"see (/src/a.c) and \"C:\\w\\x.h\"", {"(/src/a.c", "\"C:\\w\\x.h"}},
        {"-I/ -Ia.c /", {}},
        {"\t.hidden/out.o ./x", {"\t.hidden/out.o"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gcc_include_path_matches(c.text), c.expected) << c.text;
        expect_include_paths_as_pattern(c.text);
    }
    const std::vector<std::string> pieces = {"-", "I", "L", " ", "\t", "(", "\"", "'", "/", "\\", ".", "a",
                                             "C:\\", "_", "+", "#", ":", "\xCE\xB1", "\n"};
    std::mt19937 random(7);
    for (int round = 0; round < 4000; ++round) expect_include_paths_as_pattern(testing::random_text(random, pieces, 16));
}

TEST(GccLogPatternReaders, NinjaStepAsThePatternReadsIt) {
    const std::string cases[] = {"[1/20] Building CXX object a.o", "[1/20]", "[1/20] ", "[1/20]  x", "[12/3]\tx\ty",
                                 "[1/2] a\nb", "[1/2]  \n", "[1/2] \n ", "[/2] x", "[1/] x", "[1/2]x", " [1/2] x",
                                 "[1/2] \r"};
    for (const std::string& text : cases) expect_ninja_step_as_pattern(text);
    ASSERT_TRUE(read_ninja_step("[3/10]   Linking a"));
    EXPECT_EQ(read_ninja_step("[3/10]   Linking a")->step, "3/10");
    EXPECT_EQ(read_ninja_step("[3/10]   Linking a")->message, "Linking a");
    const std::vector<std::string> pieces = {"[", "]", "1", "42", "/", " ", "\t", "\n", "\r", "x", "\xE0\xA5\xA7",
                                             "\xC2\xA0"};
    std::mt19937 random(3);
    for (int round = 0; round < 4000; ++round) {
        expect_ninja_step_as_pattern("[" + testing::random_text(random, pieces, 10));
        expect_ninja_step_as_pattern("[1/2]" + testing::random_text(random, pieces, 6));
    }
}

}  // namespace
}  // namespace zantibrel::gcc_log
