/*
 * Checks that a PluginContext shortens the tokens of known paths for display, hands interning to
 * the DictionaryManager it was given, and returns its input unchanged when it has no manager.
 */
#include "core/plugin_interface/plugin_context.hpp"

#include <gtest/gtest.h>

namespace zantibrel {
namespace {

TEST(PluginContext, AbbreviatesKnownPathTokens) {
    auto manager = std::make_shared<DictionaryManager>();
    const PluginContext context(manager);
    const std::string unix_path = manager->intern_path("/usr/local/include/foo.h");
    const std::string windows_path = manager->intern_path("C:\\work\\src\\x.c");
    const std::string two_parts = manager->intern_path("src/main.c");
    struct Case {
        std::string token;
        std::string expected;
    };
    // The whole string must be a known token: one with /main.c after it, one that was not interned
    // and plain text come back as given. src/main.c has no middle part to cut, so its token stays.
    const Case cases[] = {
        {unix_path, "/.../foo.h"},
        {windows_path, "C:/.../x.c"},
        {two_parts, two_parts},
        {unix_path + "/main.c", unix_path + "/main.c"},
        {"$PK1", "$PK1"},
        {"$P99", "$P99"},
        {"P", "P"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(context.abbreviate_path_token(c.token), c.expected) << c.token;
}

TEST(PluginContext, WithoutManagerEveryOperationReturnsItsInput) {
    const PluginContext context(nullptr);
    const std::string text = "/usr/local/include/foo.h";
    EXPECT_EQ(context.intern_package(text), text);
    EXPECT_EQ(context.intern_macro(text), text);
    EXPECT_EQ(context.tokenize_path(text), text);
    EXPECT_EQ(context.abbreviate_path_token("$P1"), "$P1");
}

TEST(PluginContext, ForwardsToItsManager) {
    auto manager = std::make_shared<DictionaryManager>();
    const PluginContext context(manager);
    EXPECT_EQ(context.intern_package("package-name"), "$PK1");
    EXPECT_EQ(context.intern_macro("-DSOME_MACRO=1"), "$M1");
    // The directory alone becomes the token $P1; the file name stays after it.
    EXPECT_EQ(context.tokenize_path("/home/user/src/a.c"), "$P1/a.c");
    EXPECT_EQ(manager->path_for_token("$P1"), "/home/user/src");
}

}  // namespace
}  // namespace zantibrel
