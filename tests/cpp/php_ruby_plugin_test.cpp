/*
 * Exercises the plugin through its three uses: detect scores a slice by a table of phrases, a
 * harness run gives the compressed text, and normalize cleans a string directly. Configuration is
 * held by the plugin object, so the last test uses one object throughout, and its later
 * expectations depend on the configure call before them.
 */
#include "plugins/php_ruby_plugin/php_ruby_plugin.hpp"

#include <gtest/gtest.h>

#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

TEST(PhpRubyPlugin, TheFirstPhraseOfTheTableFoundDecides) {
    // Phrases match case-sensitively, as the lower-case "fatal error" row shows, and a text
    // without a known phrase scores exactly 0.
    const std::pair<std::string_view, Detection> cases[] = {
        {"PHP Fatal error:  Uncaught Error: Call to undefined function", {true, 0.9f}},
        {"app/models/user.rb:12:in `save'", {true, 0.9f}},
        // A Ruby location holds its line number; the file name alone is none.
        {"rubocop: Inspecting config.rb: no offenses", {false, 0.0f}},
        {"COPY Gemfile config.rb: /app/", {false, 0.0f}},
        {"<title>Whoops! There was an error.</title>", {true, 0.95f}},
        {"<div class=\"sf-stacktrace\">", {true, 0.95f}},
        {"PHP Parse error:  syntax error, unexpected token \"}\" in Cart.php on line 6", {true, 0.9f}},
        // A later row found earlier in the text does not win over an earlier row.
        {"<div class=\"exception_title\"></div> rake aborted!", {true, 0.9f}},
        {"fatal error: lower case", {false, 0.0f}},
        {"", {false, 0.0f}},
    };
    for (const auto& [text, expected] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        EXPECT_EQ(PhpRubyPlugin().detect(slice), expected) << text;
    }
}

TEST(PhpRubyPlugin, StripsOnlyPagesHoldingHtmlOrDivTags) {
    // A bare "<html lang" does not make a text a page, but a div tag does, even with its
    // attributes on the next line. Within a page, a "<" followed by a space or "=" is text, a tag
    // that never closes stays, and line breaks around removed tags are kept.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"PHP Fatal error: <b>x</b>\n", "PHP Fatal error: <b>x</b>\n"},
        {"<title>Whoops!</title>\n", "<title>Whoops!</title>\n"},
        {"<html lang=\"en\"><p>x</p>", "<html lang=\"en\"><p>x</p>"},
        {"<div\n  class=\"a\">\n  text\n\n</div>", "\n  text\n\n"},
        {"<div>Quota 5 < 10 exceeded</div>\n<!-- note --><?xml x?>a <= b", "Quota 5 < 10 exceeded\na <= b"},
        {"<div>open <b never closed", "open <b never closed"},
    };
    testing::PluginHarness harness;
    for (const auto& [input, expected] : cases) {
        const PluginOutput out = harness.run(PhpRubyPlugin(), input);
        EXPECT_EQ(testing::only_text(out), expected) << input;
        EXPECT_EQ(out.plugin_name, "php_ruby");
    }
}

TEST(PhpRubyPlugin, NormalizeStripsAndMarksIdsAndConfigureTakesItsOwnRecord) {
    PhpRubyPlugin plugin;
    const std::string id(32, 'a');
    // Here the p tags go although the text has no div, while a harness run leaves such a text
    // alone. The second id stays because the x before it makes it part of a longer word.
    EXPECT_EQ(plugin.normalize("<p>req " + id + " x" + id + "</p>"), "req [ID] x" + id);
    // A record of another type is refused with a message; nullopt means that the record was taken.
    EXPECT_EQ(plugin.configure(std::any(1.5)), "Invalid config type");
    EXPECT_EQ(plugin.configure(std::any(PhpRubyConfig{false})), std::nullopt);
    // With stripping switched off the tags stay, but ids are still marked.
    EXPECT_EQ(plugin.normalize("<p>" + id + "</p>"), "<p>[ID]</p>");
    testing::PluginHarness harness;
    EXPECT_EQ(testing::only_text(harness.run(plugin, "<div>x</div>")), "<div>x</div>");
}

}  // namespace
}  // namespace zantibrel
