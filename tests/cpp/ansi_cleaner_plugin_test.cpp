/*
 * Checks the plugin that takes terminal escapes and overwritten progress states out of a text.
 * clean_ansi_text is tried directly on input and output pairs, then the plugin is run through the
 * harness and asked for its detection, name, priority and normalize result. Texts are written with
 * {ESC} for the escape byte, and esc turns them into real bytes before use. Configuration changes
 * the name and priority a plugin reports, so the tests check the defaults before they configure
 * it.
 */
#include "plugins/ansi_cleaner_plugin/ansi_cleaner_plugin.hpp"

#include <gtest/gtest.h>

#include "escape_notation.hpp"
#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

using testing::esc;

// Builds input long enough for the stripped message to pay off: 25 times the four bytes of
// "{ESC}[0m" is 100 bytes, well above the length of the message.
std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST(AnsiCleanerPlugin, CleansLinesAndKeepsTheShorterText) {
    struct Case {
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"{ESC}[32mPASS{ESC}[0m test_a\n", "PASS test_a\n"},
        {"{ESC}[32mPASS{ESC}[0m test_a", "PASS test_a\n"},
        {"downloading 10%\rdownloading 100%\r\n", "downloading 100%\n"},
        // A state that shows no text leaves the one before it readable.
        {"ok\n50%\r   \nend\n", "ok\n50%\nend\n"},
        {"line1\nprogress 10%\r", "line1\nprogress 10%\n"},
        {"abc\r", "abc\n"},
        {"ok\n \r\t\nend\n", "ok\nend\n"},
        {"a\r\n\r\nb", "a\n\nb\n"},
        // Nothing readable left: the message counts the bytes stripped.
        {repeated("{ESC}[0m", 25), "[stripped: 100 ANSI bytes]\n"},
        {repeated("{ESC}[0m", 25) + "\n", "[stripped: 100 ANSI bytes]\n"},
        // The message or the added line feed would make the text longer.
        {"{ESC}[0m{ESC}[m", "{ESC}[0m{ESC}[m"},
        {"{ESC}[1m  \n", "{ESC}[1m  \n"},
        {"   ", "   "},
        {"", ""},
    };
    for (const auto& c : cases) {
        // The expected text goes through esc as well, since a text that is returned unchanged
        // still holds its escapes.
        EXPECT_EQ(clean_ansi_text(esc(c.input)), esc(c.expected)) << ::testing::PrintToString(c.input);
    }
}

TEST(AnsiCleanerPlugin, CompressReturnsOneTextTokenUnderItsName) {
    AnsiCleanerPlugin plugin;
    testing::PluginHarness harness;
    auto out = harness.compress(plugin, esc("{ESC}[1mok{ESC}[0m /home/user/project/src/a.c"));
    ASSERT_TRUE(out);
    // Eight escape bytes go and one line feed is added, so the cleaned text is still the shorter
    // one and is kept.
    EXPECT_EQ(out->tokens, std::vector<Token>{Token::text("ok /home/user/project/src/a.c\n")});
    EXPECT_EQ(out->plugin_name, "ansi_cleaner");
    EXPECT_FALSE(out->metadata.has_value());

    // A nullopt from configure means the record was taken; the name checked below depends on it,
    // so a failure ends the test here.
    ASSERT_EQ(plugin.configure(std::any(PluginConfig{"renamed", 1})), std::nullopt);
    out = harness.compress(plugin, "x");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->plugin_name, "renamed");
}

TEST(AnsiCleanerPlugin, DetectionNeverPassesTheAdmissionThreshold) {
    const AnsiCleanerPlugin plugin;
    const std::pair<std::string, bool> cases[] = {
        {"{ESC}[0mx", true}, {"a{ESC}Mb", true}, {"plain", false}, {"{ESC}]0;t", false}, {"", false},
    };
    for (const auto& [text, matched] : cases) {
        SliceInput slice;
        slice.text_storage = esc(text);
        // The confidence is 0.1 with or without a match. "{ESC}]0;t" opens a control string that
        // nothing ends, so it does not count as an escape.
        EXPECT_EQ(plugin.detect(slice), (Detection{matched, 0.1f})) << text;
    }
}

TEST(AnsiCleanerPlugin, OperationsOfItsOwn) {
    const AnsiCleanerPlugin plugin;
    EXPECT_EQ(plugin.name(), "ansi_cleaner");
    EXPECT_EQ(plugin.priority(), 255);
    EXPECT_EQ(plugin.delegate_plugins(), std::vector<std::string_view>{"smart_path"});
    // Unlike clean_ansi_text, normalize leaves the carriage return before the line feed in place.
    EXPECT_EQ(plugin.normalize(esc("{ESC}[1mA{ESC}Mb\r\n")), "Ab\r\n");
}

TEST(AnsiCleanerPlugin, ConfigureTakesNameAndPriorityFromAPluginConfig) {
    AnsiCleanerPlugin plugin;
    // A value of another type is refused with a message, and the name and the empty config stay as
    // they were.
    EXPECT_EQ(plugin.configure(std::any(std::string("x"))), "Failed");
    EXPECT_EQ(plugin.name(), "ansi_cleaner");
    EXPECT_FALSE(plugin.config().has_value());

    EXPECT_EQ(plugin.configure(std::any(PluginConfig{"x", 7})), std::nullopt);
    EXPECT_EQ(plugin.name(), "x");
    EXPECT_EQ(plugin.priority(), 7);
    ASSERT_TRUE(plugin.config().has_value());
    EXPECT_EQ(plugin.config()->name, "x");
    EXPECT_EQ(plugin.normalize(esc("{ESC}[1mA")), "A");

    // Passing the record to the constructor has the same effect as calling configure afterwards.
    const AnsiCleanerPlugin built(PluginConfig{"y", 9});
    EXPECT_EQ(built.name(), "y");
    EXPECT_EQ(built.priority(), 9);
    EXPECT_EQ(built.config()->name, "y");
}

}  // namespace
}  // namespace zantibrel
