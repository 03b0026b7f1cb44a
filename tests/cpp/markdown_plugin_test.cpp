/*
 * Checks how the Markdown plugin scores a text, which comments it drops when compressing, and how
 * its settings and normalizing behave. Compression runs through the harness, while detection and
 * normalizing are called on the plugin directly.
 */
#include "plugins/markdown_plugin/markdown_plugin.hpp"

#include <gtest/gtest.h>

#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

using testing::only_text;
using testing::PluginHarness;

// A heading gives 0.4, a web link 0.3 and a list 0.2. A link alone stays undetected, while link
// and list together pass with 0.5. The last row would add up to at least 1.2 from heading, image
// and list, so the score is capped at 1.
TEST(MarkdownPlugin, DetectAddsUpHeadingsLinksImagesAndLists) {
    const std::pair<std::string, Detection> cases[] = {
        {"# Title\nplain text", {true, 0.4f}},
        {"#Title\nplain text", {false, 0.0f}},
        {"intro\n# Later heading", {true, 0.4f}},
        {"see [docs](https://x.io/a)", {false, 0.3f}},
        {"see [docs](ftp://x.io/a) and [local](docs/a.md)", {false, 0.0f}},
        {"steps\n- one\n- two", {false, 0.2f}},
        {"see [docs](http://x.io)\n- one", {true, 0.5f}},
        {"![logo](https://x.io/l.png)", {true, 0.6f}},
        {"# T\n[a](https://x.io) ![b](https://x.io/b.png)\n1. one", {true, 1.0f}},
    };
    for (const auto& [text, expected] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        EXPECT_EQ(MarkdownPlugin{}.detect(slice), expected) << text;
    }
}

// Only the comment itself goes: the blanks on both sides stay, which leaves two in a row in "a  b
// c".
TEST(MarkdownPlugin, CompressDropsOneLineCommentsOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"# T\n- item<!-- todo -->\n", "# T\n- item\n"},
        {"a <!-- x --> b <!-- y --> c", "a  b  c"},
        {"a <!-- spans\ntwo lines --> b", "a <!-- spans\ntwo lines --> b"},
    };
    for (const auto& [text, expected] : cases) {
        PluginHarness harness;
        EXPECT_EQ(only_text(harness.run(MarkdownPlugin{}, text)), expected) << text;
    }
}

TEST(MarkdownPlugin, ConfigureCanKeepCommentsAndNormalizeDropsQueries) {
    MarkdownPlugin plugin;
    // A bool is not the plugin's settings type, so it is refused with a message and the old
    // settings stay in force.
    EXPECT_EQ(plugin.configure(std::any(true)), "Invalid config type");
    EXPECT_TRUE(plugin.config().strip_comments);
    EXPECT_EQ(plugin.configure(std::any(MarkdownSettings{true, true, false})), std::nullopt);
    PluginHarness harness;
    EXPECT_EQ(only_text(harness.run(plugin, "a <!-- x --> b")), "a <!-- x --> b");
    // The query's content gives way to a fixed mark, so links that differ only there normalize
    // alike.
    EXPECT_EQ(plugin.normalize("see [docs](https://x.io/a?page=2&q=x) now"), "see [docs](https://x.io/a?...) now");
}

}  // namespace
}  // namespace zantibrel
