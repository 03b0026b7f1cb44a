#include "plugins/smart_path_plugin/smart_path_plugin.hpp"

#include <gtest/gtest.h>

#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

TEST(SmartPathPlugin, DetectsAnySeparator) {
    const SmartPathPlugin plugin;
    const std::pair<std::string, bool> cases[] = {
        {"src/main.c", true}, {"C:\\work\\x.c", true}, {"https://example.com", true}, {"no separator", false},
        {"", false},
    };
    for (const auto& [text, matched] : cases) {
        SliceInput slice;
        slice.text_storage = std::string_view(text);
        EXPECT_EQ(plugin.detect(slice), (Detection{matched, 0.9f})) << text;
    }
}

TEST(SmartPathPlugin, ReplacesPathsAndNothingElse) {
    struct Case {
        std::string input;
        std::string directory;  // interned, or empty when the text stays as it is
        std::string rest;
    };
    const Case cases[] = {
        {"\x1B[31mfailed\x1B[0m:  /home/user/project/src/main.c:12\r\n", "/home/user/project/src",
         "\x1B[31mfailed\x1B[0m:  {}/main.c:12\r\n"},
        {"C:\\work\\project\\src\\x.c\n", "C:\\work\\project\\src", "{}\\x.c\n"},
        {"no separator\t \n", "", "no separator\t \n"},
    };
    const SmartPathPlugin plugin;
    for (const auto& c : cases) {
        testing::PluginHarness harness;
        const auto out = harness.compress(plugin, c.input);
        ASSERT_TRUE(out);
        std::string expected = c.rest;
        if (!c.directory.empty()) expected.replace(expected.find("{}"), 2, harness.manager->intern_path(c.directory));
        ASSERT_EQ(out->tokens.size(), 1u);
        EXPECT_EQ(out->tokens[0], Token::text(expected)) << c.input;
        EXPECT_EQ(out->plugin_name, "smart_path");
        EXPECT_FALSE(out->metadata.has_value());
    }
}

}  // namespace
}  // namespace zantibrel
