/*
 * Checks that SmartPathPlugin claims text by its separators, swaps a path's directory for a
 * dictionary token, and ranks between a tool's plugin and the generic one. The first two tests
 * call detect and compress directly. The last one builds a dispatcher around a stub plugin of
 * chosen confidence and reads the winner from the output's plugin_name.
 */
#include "plugins/smart_path_plugin/smart_path_plugin.hpp"

#include <gtest/gtest.h>

#include "core/plugin_dispatcher/plugin_dispatcher.hpp"
#include "core/timestamp_converter/timestamp_converter.hpp"
#include "plugin_harness.hpp"
#include "plugins/generic_text_plugin/generic_text_plugin.hpp"

namespace zantibrel {
namespace {

TEST(SmartPathPlugin, DetectsAnySeparator) {
    const SmartPathPlugin plugin;
    // The confidence stays 0.3 on a miss as well, so only the matched flag tells the rows apart.
    const std::pair<std::string, bool> cases[] = {
        {"src/main.c", true}, {"C:\\work\\x.c", true}, {"https://example.com", true}, {"no separator", false},
        {"", false},
    };
    for (const auto& [text, matched] : cases) {
        SliceInput slice;
        slice.text_storage = std::string_view(text);
        EXPECT_EQ(plugin.detect(slice), (Detection{matched, 0.3f})) << text;
    }
}

TEST(SmartPathPlugin, ReplacesPathsAndNothingElse) {
    struct Case {
        std::string input;
        // The directory goes without its closing separator: that one stays in rest, ahead of the
        // file name.
        std::string directory;  // interned, or empty when the text stays as it is
        std::string rest;
    };
    // The colour codes go, while the double blank, the tab, the trailing blanks and the CR LF must
    // come through untouched.
    const Case cases[] = {
        // Read as a terminal shows it.
        {"\x1B[31mfailed\x1B[0m:  /home/user/project/src/main.c:12\r\n", "/home/user/project/src",
         "failed:  {}/main.c:12\r\n"},
        {"C:\\work\\project\\src\\x.c\n", "C:\\work\\project\\src", "{}\\x.c\n"},
        {"no separator\t \n", "", "no separator\t \n"},
    };
    const SmartPathPlugin plugin;
    for (const auto& c : cases) {
        testing::PluginHarness harness;
        const auto out = harness.compress(plugin, c.input);
        ASSERT_TRUE(out);
        std::string expected = c.rest;
        // The token is asked of the same manager after the run, so the row does not depend on how
        // a token is spelt.
        if (!c.directory.empty()) expected.replace(expected.find("{}"), 2, harness.manager->intern_path(c.directory));
        ASSERT_EQ(out->tokens.size(), 1u);
        EXPECT_EQ(out->tokens[0], Token::text(expected)) << c.input;
        EXPECT_EQ(out->plugin_name, "smart_path");
        EXPECT_FALSE(out->metadata.has_value());
    }
}

// A tool's own plugin, as sure of the slice as the test says.
class ToolPlugin final : public Plugin {
public:
    explicit ToolPlugin(float confidence) : confidence_(confidence) {}
    std::string_view name() const override { return "tool"; }
    std::uint8_t priority() const override { return 100; }
    // The slice is ignored, so the confidence alone decides how this plugin fares against the
    // others.
    Detection detect(const SliceInput&) const override { return {true, confidence_}; }
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext&, PluginScratch&,
                                         Arena&) const override {
        PluginOutput out = PluginOutput::passthrough(slice.text());
        out.plugin_name = name();
        return out;
    }

private:
    float confidence_;
};

TEST(SmartPathPlugin, PathBearingSliceGoesToAToolPluginMoreThanALittleSureElseToSmartPathBeforeGenericText) {
    const std::pair<float, std::string_view> cases[] = {
        {0.0f, "smart_path"}, {0.2f, "smart_path"}, {0.3f, "smart_path"},  // ties go to the earlier plugin
        {0.31f, "tool"},      {0.45f, "tool"},      {0.85f, "tool"},
    };
    for (const auto& [confidence, winner] : cases) {
        PluginList plugins;
        // The generic plugin is added first and still wins no row. The list is moved into the
        // dispatcher, so each row has to build it anew.
        plugins.push_back(std::make_unique<GenericTextPlugin>());
        plugins.push_back(std::make_unique<SmartPathPlugin>());
        plugins.push_back(std::make_unique<ToolPlugin>(confidence));
        const PluginDispatcher dispatcher(std::move(plugins));
        testing::PluginHarness harness;
        TimestampConverter converter;
        // Slot, converter and harness are new for every row, so nothing left by one dispatch can
        // sway the next.
        StickySlot sticky;
        SliceInput slice;
        slice.text_storage = std::string_view("build failed in /home/user/project/src/main.c\n");
        const PluginOutput out =
            dispatcher.dispatch(slice, {harness.context, harness.scratch, harness.arena, converter}, sticky);
        EXPECT_EQ(out.plugin_name, winner) << confidence;
    }
}

}  // namespace
}  // namespace zantibrel
