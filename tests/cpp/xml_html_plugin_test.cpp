/*
 * Checks when a text is taken for markup, how blanks between tags are dropped, and how the plugin
 * takes its configuration. Detection calls the plugin directly on a slice, while compression goes
 * through the harness and compares the single text that comes out.
 */
#include "plugins/xml_html_plugin/xml_html_plugin.hpp"

#include <gtest/gtest.h>

#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

using testing::only_text;
using testing::PluginHarness;

// The confidence is expected to be 0.8 even for a text that is refused, so callers have to go by
// the matched flag.
bool recognised(std::string_view text) {
    SliceInput slice;
    slice.text_storage = text;
    const Detection detection = XmlHtmlPlugin{}.detect(slice);
    EXPECT_EQ(detection.confidence, 0.8f);
    return detection.matched;
}

TEST(XmlHtmlPlugin, DetectNeedsTagsAClosingTagAndACleanFirstEvent) {
    // The closing tag starts at offset 1005, outside the 1000-byte head, so the text shows no
    // closing tag there and is refused.
    const std::string late_close = "<doc>" + std::string(1000, 'x') + "</doc>" + std::string(4000, 'y');
    // A two-byte character straddling byte 1000 is left out of the head whole.
    const std::string straddling = "<a>x</a>" + std::string(991, 'x') + "\xC3\xA9";
    // A closing tag need not pair with an opening one, as "<a/><b/></c>" shows, but a text that
    // opens with a closing tag or an unquoted attribute is refused.
    const std::pair<std::string, bool> cases[] = {
        {"<a>x</a>", true},
        {"<?xml version=\"1.0\"?>\n<root>\n  <item>1</item>\n</root>\n", true},
        {"<!DOCTYPE html>\n<html><body><p>hi</p></body></html>\n", true},
        {"<!-- note -->\n<a>x</a>", true},
        {"Build report follows <b>ok</b> and <i>done</i>", true},
        {"<a/><b/></c>", true},
        {"<a>x</a", false},
        {"<a><b><c>", false},
        {"<p class=x>text</p>", false},
        {"<a x=\"1\" unfinished </a>", false},
        {"</a> then <b>x</b>", false},
        {late_close, false},
        // Markup quoted in webpack's frame of a module it cannot parse.
        {"| <template>\n|   <div id=\"app\">\n>     <h1>Hello</h1>\n|   </div>\n| </template>\n", false},
        {straddling, true},
        {"plain words", false},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(recognised(text), expected) << text;
}

TEST(XmlHtmlPlugin, CompressJoinsAdjacentTagsOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"<root>\n  <item>one two</item>\n  <empty>  </empty>\n</root>\n",
         "<root><item>one two</item><empty></empty></root>\n"},
        {"<a>\u00a0\u2003<b>x  y</b></a>", "<a><b>x  y</b></a>"},
        {"<a>x</a>", "<a>x</a>"},
    };
    for (const auto& [text, expected] : cases) {
        PluginHarness harness;
        const XmlHtmlPlugin plugin;
        const std::string once = only_text(harness.run(plugin, text));
        EXPECT_EQ(once, expected) << text;
        // Compressing the output again must change nothing.
        EXPECT_EQ(only_text(harness.run(plugin, once)), once);
    }
}

TEST(XmlHtmlPlugin, ConfigureTakesPluginConfig) {
    XmlHtmlPlugin plugin;
    // A value of another type returns an error text and leaves the configuration unset; success
    // returns nullopt.
    EXPECT_EQ(plugin.configure(std::any(3)), "Invalid config type");
    EXPECT_FALSE(plugin.config().has_value());
    EXPECT_EQ(plugin.configure(std::any(PluginConfig{"markup", 5})), std::nullopt);
    EXPECT_EQ(plugin.config()->name, "markup");
    EXPECT_EQ(plugin.delegate_plugins(), std::vector<std::string_view>{"smart_path"});
}

}  // namespace
}  // namespace zantibrel
