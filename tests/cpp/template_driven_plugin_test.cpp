/*
 * One string per rule serves both as the regular expression to search for and as the template
 * written out, so expected results here contain pattern text such as "(\d+)". A run through the
 * harness takes the first rule that matches, outputs its filled template in place of the whole
 * text, and may intern captured values in the harness's dictionary. Calling normalize instead
 * applies the rules one after another and replaces each match where it stands. Rules come in
 * through the constructor or configure, and with none the text passes through unchanged.
 */
#include "plugins/template_driven_plugin/template_driven_plugin.hpp"
#include "plugin_harness.hpp"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace zantibrel {
namespace {

// As an expression, "<*>" matches zero or more "<" and then ">", which is why the sample texts
// need only a bare ">" there; as a template it is a mark to fill.
TemplateRule rule(std::string pattern) { return TemplateRule{"r", std::move(pattern), std::nullopt, 1.0f}; }

using testing::only_text;

Detection detect(const Plugin& plugin, std::string_view text) {
    SliceInput slice;
    slice.text_storage = text;
    return plugin.detect(slice);
}

TEST(TemplateDrivenPlugin, RewritesAMatchWithCapturesInterned) {
    TemplateDrivenPlugin plugin(std::vector{rule("user=([a-z_]+)<*> id=(\\d+)?<*> host=(\\S+)<*>")});
    testing::PluginHarness h;
    const auto out = h.run(plugin, "login user=administrator> id=> host=build-server-01.example>");
    // Long values become macro placeholders; the group that did not take
    // part is skipped, so the host fills the second mark.
    const std::string first = h.context.intern_macro("administrator");
    const std::string third = h.context.intern_macro("build-server-01.example");
    EXPECT_TRUE(first.starts_with("$M")) << first;
    // Two values fill the first two marks, so the third stays as a literal "<*>". The leading
    // "login " is gone because the template replaces the whole text.
    EXPECT_EQ(only_text(out), "user=([a-z_]+)" + first + " id=(\\d+)?" + third + " host=(\\S+)<*>");
    EXPECT_EQ(out.plugin_name, "template_driven");
    EXPECT_FALSE(out.metadata.has_value());
    const Dictionary dict = h.manager->build_dictionary();
    // Interning both values again above returned their existing placeholders, so the count is
    // still two.
    EXPECT_EQ(dict.macros.size(), 2u);
}

TEST(TemplateDrivenPlugin, FillsMarksInOrderAndPicksTheFirstMatchingTemplate) {
    struct Case {
        std::vector<std::string> patterns;
        const char* text;
        const char* expected;
        bool with_manager;
    };
    // An invalid expression such as "(" is passed over and the next rule is tried. Captures beyond
    // the marks are dropped: "(a)(b)(c)<*>" on "abc>" writes only "a". In the "v=1 z=2>" case the
    // first rule wins although the second matches too.
    const Case cases[] = {
        {{"id=(\\d+)<*>"}, "id=42>", "id=(\\d+)42", true},
        {{"(", "id=(\\d+)<*>"}, "id=42>", "id=(\\d+)42", true},
        {{"k=(\\w+)<*>"}, "k=abcdefghijkl>", "k=(\\w+)abcdefghijkl", false},
        {{"(a)(b)(c)<*>"}, "abc>", "(a)(b)(c)a", true},
        {{"(x)"}, "x", "(x)", true},
        {{"(a)(b)<*><*><*>"}, "ab<><><>", "(a)(b)ab<*>", true},
        {{"v=(\\d+)", "(\\w+)=(\\d+)<*>"}, "v=1 z=2>", "v=(\\d+)", true},
        {{"nomatch"}, "plain text", "plain text", true},
    };
    for (const auto& c : cases) {
        std::vector<TemplateRule> rules;
        for (const auto& p : c.patterns) rules.push_back(rule(p));
        TemplateDrivenPlugin plugin(rules);
        testing::PluginHarness h;
        // With no dictionary to intern into, the capture is written out literally.
        if (!c.with_manager) h.context.set_dict_manager(nullptr);
        EXPECT_EQ(only_text(h.run(plugin, c.text)), c.expected) << c.patterns.back();
    }
}

TEST(TemplateDrivenPlugin, NormalizeExpandsGroupReferences) {
    struct Case {
        std::vector<std::string> patterns;
        const char* text;
        const char* expected;
    };
    // A group that took no part expands to nothing, and "$$" gives one "$". In the chained case
    // "xxx" becomes "x+", whose "+" the second rule turns into "\+".
    const Case cases[] = {
        {{"(\\d+)-(\\d+)"}, "1-2 and 3-4", "(\\d+)-(\\d+) and (\\d+)-(\\d+)"},
        // The "$" parts sit in alternatives that can never match, so each
        // pattern is a valid expression and a template at once.
        {{"(a)x|$1"}, "ax", "(a)x|a"},
        {{"(?P<n>\\d+)|${n}"}, "7", "(?P<n>\\d+)|7"},
        {{"(?P<n>\\d)|$n"}, "5", "(?P<n>\\d)|5"},
        {{"c|z$$"}, "c", "c|z$"},
        {{"(q)?r|$1"}, "r", "(q)?r|"},
        // The second template works on the result of the first.
        {{"x+", "\\+"}, "xxx", "x\\+"},
        {{}, "unchanged", "unchanged"},
    };
    for (const auto& c : cases) {
        std::vector<TemplateRule> rules;
        for (const auto& p : c.patterns) rules.push_back(rule(p));
        const TemplateDrivenPlugin plugin(rules);
        EXPECT_EQ(plugin.normalize(c.text), c.expected) << c.text;
    }
}

TEST(TemplateDrivenPlugin, ConfigureAcceptsOnlyARuleList) {
    TemplateDrivenPlugin plugin(std::vector<TemplateRule>{});
    EXPECT_EQ(plugin.configure(std::any(42)), "Invalid config type");
    // The value must hold a vector of rules; a single rule is refused, and the check below shows
    // it was not adopted.
    EXPECT_EQ(plugin.configure(std::any(rule("x"))), "Invalid config type");
    EXPECT_FALSE(detect(plugin, "x").matched);
    // A bad expression in the list is no configuration error, and the rule after it still works.
    EXPECT_FALSE(plugin.configure(std::any(std::vector<TemplateRule>{rule("("), rule("x")})).has_value());
    EXPECT_EQ(detect(plugin, "axb"), (Detection{true, 0.9f}));
    // The 0.9 is reported without a match too, so callers must read the flag.
    EXPECT_EQ(detect(plugin, "ab"), (Detection{false, 0.9f}));
}

TEST(TemplateDrivenPlugin, RegisteredEmptyItNeverMatchesAndPassesTextThrough) {
    const auto plugin = make_template_driven_plugin();
    EXPECT_EQ(plugin->name(), "template_driven");
    EXPECT_EQ(plugin->priority(), 100);
    testing::PluginHarness h;
    for (const char* text : {"", "id=42>", "anything at all"}) {
        EXPECT_EQ(detect(*plugin, text), (Detection{false, 0.9f}));
        const auto out = h.run(*plugin, text);
        EXPECT_EQ(only_text(out), text);
        // An unset name is how a passed-through text differs from a rewritten one.
        EXPECT_FALSE(out.plugin_name.has_value());
        EXPECT_EQ(plugin->normalize(text), text);
    }
    // The harness is shared by the three texts, so this covers all their runs.
    EXPECT_EQ(h.manager->build_dictionary().macros.size(), 0u);
}

}  // namespace
}  // namespace zantibrel
