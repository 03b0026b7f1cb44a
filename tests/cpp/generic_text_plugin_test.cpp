#include "plugins/generic_text_plugin/generic_text_plugin.hpp"

#include <gtest/gtest.h>

#include "escape_notation.hpp"
#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

using testing::esc;

struct TidyCase {
    std::string input;
    std::string expected;
};

TEST(GenericTextPlugin, TidiesWithAllFlagsOn) {
    const TidyCase cases[] = {
        {"", ""},
        {"x", "x"},
        {"x\n", "x\n"},
        {"a\r\n\r\n\r\nb", "a\n\nb"},
        {"\n\n\n", "\n"},
        {"\n\nx", "\nx"},
        {"a  \n\n   \n\t\nb\n\n", "a\n\nb\n\n"},
        // Carriage-return overwrites keep the last state of the line that
        // shows text.
        {"10%\r50%\r100%\n", "100%\n"},
        {"abc\r\r\nz", "abc\nz"},
        {"ab\rc", "c"},
        {"abc\r", "abc"},
        // An earlier state that reports an error stays, as a line of its own.
        {"fatal: bad object\rprogress 50%\n", "fatal: bad object\nprogress 50%\n"},
        {"\tname \t\n", " name\n"},
        {"a\tb", "a b"},
        // No-break spaces make a blank line, but only blanks and tabs are trimmed.
        {"x\n\xC2\xA0\xC2\xA0\n\xC2\xA0\ny", "x\n\xC2\xA0\xC2\xA0\ny"},
        {"{ESC}[1mbold{ESC}[0m\n", "bold\n"},
        // A control string comes off whole, or, where nothing ends it, stays.
        {"a{ESC}-b{ESC}_c", "a{ESC}_c"},
        {"{ESC}]x{ESC}\\y", "y"},
        {"done{ESC}[0m   \n\n\n", "done\n\n"},
        // The blank lines in a YAML block scalar may be its value: they stay
        // as they stand; a run after a line that ends it is squeezed.
        {"run.sh: |\n  a\n\n    \n\n  b\nnext: 1\n\n\n", "run.sh: |\n  a\n\n    \n\n  b\nnext: 1\n\n"},
        {"- >+\n  a\n\n\n", "- >+\n  a\n\n\n"},
        {"echo a |\n  b\n\n\n  c", "echo a |\n  b\n\n  c"},
        // So do those in a scalar of a flow collection, each a line feed of its value.
        {"a: ['x\n\n\n    y', 1]\n\n\nb: 1", "a: ['x\n\n\n    y', 1]\n\nb: 1"},
    };
    const GenericTextConfig all_on{true, true, true};
    for (const auto& c : cases) {
        EXPECT_EQ(tidy_text(esc(c.input), all_on), esc(c.expected)) << ::testing::PrintToString(c.input);
    }
}

TEST(GenericTextPlugin, FlagsSwitchTheirStepOff) {
    struct Case {
        GenericTextConfig config;
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {{false, false, false}, "\tname \t\n\n\n{ESC}[1mx\r\n10%\r100%", "\tname \t\n\n\nx\n100%"},
        {{true, true, false}, "\tname \t\n\n\n", "\tname\n\n"},
        {{true, false, true}, "a\t \n\n\n", "a  \n\n"},
        {{false, true, true}, "a\t \n\n\n", "a\n\n\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tidy_text(esc(c.input), c.config), c.expected) << ::testing::PrintToString(c.input);
    }
}

TEST(GenericTextPlugin, DetectsAnyTextThatIsNotBlank) {
    const GenericTextPlugin plugin;
    const std::pair<std::string, bool> cases[] = {
        {"", false}, {" \n\t\r\n", false}, {"\xC2\xA0\xE3\x80\x80", false}, {"x", true}, {"  \n .", true},
    };
    for (const auto& [text, matched] : cases) {
        SliceInput slice;
        slice.text_storage = std::string_view(text);
        EXPECT_EQ(plugin.detect(slice), (Detection{matched, 0.11f})) << ::testing::PrintToString(text);
    }
}

TEST(GenericTextPlugin, CompressReturnsOneTextTokenUnderItsName) {
    const GenericTextPlugin plugin;
    const TidyCase cases[] = {
        {"", ""},
        {"a\t\n\n\nb  \r\n", "a\n\nb\n"},
        {"/home/user/project/src/main.c\n", "/home/user/project/src/main.c\n"},
        // A tab is the input's own white space: it stays unless configured away.
        {"\tbaz_qux\nx\ty\n", "\tbaz_qux\nx\ty\n"},
    };
    for (const auto& [input, expected] : cases) {
        testing::PluginHarness harness;
        const auto out = harness.compress(plugin, input);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->tokens, std::vector<Token>{Token::text(expected)});
        EXPECT_EQ(out->plugin_name, "generic_text");
        EXPECT_FALSE(out->metadata.has_value());
        EXPECT_TRUE(harness.manager->build_dictionary().paths.empty()) << "paths are left to smart_path";
    }
}

// A piece of a paragraph longer than a slice may open inside a YAML scalar
// whose lines it cannot see open: its runs of blank lines stay, as it may
// be their value.
TEST(GenericTextPlugin, APieceOfALongerParagraphKeepsItsRunsOfBlankLines) {
    const GenericTextPlugin plugin;
    const std::string text = "\n\n    more words'\n  id: 7\n- note: 'a\n\n\n    b'";
    for (const bool cut : {true, false}) {
        testing::PluginHarness harness;
        SliceInput slice;
        slice.text_storage = std::string_view(text);
        slice.cut_from_longer_paragraph = cut;
        const auto out = plugin.compress(slice, harness.context, harness.scratch, harness.arena);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->tokens, std::vector<Token>{Token::text(cut ? text : text.substr(1))}) << cut;
    }
}

TEST(GenericTextPlugin, ConfigureAcceptsOnlyItsOwnRecord) {
    GenericTextPlugin plugin;
    EXPECT_EQ(plugin.configure(std::any(42)), "Invalid config type for GenericTextPlugin");
    EXPECT_FALSE(plugin.config().tabs_to_spaces);
    EXPECT_EQ(plugin.configure(std::any(GenericTextConfig{true, false, false})), std::nullopt);
    EXPECT_TRUE(plugin.config().squeeze_blank_lines);
    EXPECT_FALSE(plugin.config().strip_trailing_blanks);
    EXPECT_FALSE(plugin.config().tabs_to_spaces);
}

}  // namespace
}  // namespace zantibrel
