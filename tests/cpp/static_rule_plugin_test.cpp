/*
 * Checks a plugin whose behaviour comes wholly from TOML rules: sections opened and closed by
 * patterns, lines kept or dropped inside them, and totals counted or summed. Most tests pass a
 * rule text through configure, run a slice and compare the whole output, summary line first.
 * Others cover the output template, the plugin without rules, refused settings and the parser by
 * itself. The helpers configured and detect carry the shared steps.
 */
#include "plugins/static_rule_plugin/static_rule_plugin.hpp"

#include <gtest/gtest.h>

#include <any>
#include <string>

#include "plugins/static_rule_plugin/parser.hpp"
#include "plugin_harness.hpp"

namespace zantibrel {
namespace {

// The build section: enter/exit, a blank-line drop, error and warning keeps,
// an error count and a sum of test numbers.
constexpr const char* kBuildRules = R"(
[[sections]]
name = "build"
enter = "^Compiling"
exit = "^Finished"
drop = ['^\s*$']
keep = ["error", "warning"]

[[sections.aggregates]]
name = "errors"
kind = "count"
pattern = "error"

[[sections.aggregates]]
name = "tests"
kind = "sum"
pattern = '(\d+) tests'
)";

// The last error comes after the line that closes the section, so it must be neither kept nor
// counted.
constexpr const char* kBuildRun =
    "Compiling app (debug)\n"
    "warning: deprecated call\n"
    "\n"
    "error: mismatched types\n"
    "ran 12 tests\n"
    "Finished dev\n"
    "error: after the end\n";

using testing::only_text;

// Starts from an empty configuration, so the rules given are the only ones in force. A refusal is
// reported as a test failure, but the plugin is still returned.
StaticRulePlugin configured(const std::string& toml) {
    StaticRulePlugin plugin{StaticRuleConfig{}};
    const auto error = plugin.configure(std::any(toml));
    EXPECT_FALSE(error.has_value()) << error.value_or("");
    return plugin;
}

// The slice only views the text, which is enough because it is gone when the call returns.
Detection detect(const Plugin& plugin, std::string_view text) {
    SliceInput slice;
    slice.text_storage = text;
    return plugin.detect(slice);
}

TEST(StaticRulePlugin, WorkedRunKeepsSectionLinesAndSummarisesTotals) {
    const auto plugin = configured(kBuildRules);
    testing::PluginHarness h;
    const auto out = h.run(plugin, kBuildRun);
    // The line about 12 tests matches no keep pattern and is not shown, yet it feeds the sum. The
    // lines that open and close the section are left out, and the last line has no line feed.
    EXPECT_EQ(only_text(out),
              "$SR|errors=1 tests=12\n"
              "[build] warning: deprecated call\n"
              "[build] error: mismatched types");
    EXPECT_EQ(out.plugin_name, "static_rule");
    EXPECT_FALSE(out.metadata.has_value());

    EXPECT_EQ(detect(plugin, kBuildRun), (Detection{true, 0.75f}));
    // The opening line need not come first in the slice.
    EXPECT_EQ(detect(plugin, "note\nCompiling x\nerror: y"), (Detection{true, 0.45f}));
    EXPECT_FALSE(detect(plugin, "nothing to see").matched);
}

// Totals are taken before lines are dropped or left unkept, so a hidden line still counts: kd, k
// and z give n=3 although only k is shown. A sum takes its number from the first group and skips
// what is not a 64-bit integer: +5 and -3 give 2, while 1.5, an empty group, a lone sign and
// twenty nines add nothing.
TEST(StaticRulePlugin, SectionRulesAndRendering) {
    struct Case {
        const char* name;
        std::string rules;
        std::string text;
        std::string expected;  // the slice itself when nothing was kept or totalled
    };
    // Rows append their own keys to this text. Plain keys must come before any aggregates header,
    // since TOML gives a key to the table opened last.
    const std::string section = "[[sections]]\nname = \"s\"\nenter = \"^in\"\n";
    // Drops every line that has a character, so that only the totals are left to compare.
    const std::string silent = section + "drop = ['.']\n";
    // In the row with two sections both open on the same line. The first counts a, b and c and the
    // second counts b, which gives err=4. Sorting the whole text puts err2=1 ahead of it, because
    // the digit 2 sorts before the equals sign. The zero row shows that a total appears once
    // something was added, even 0; t has no captured number and is absent.
    const Case cases[] = {
        {"exit line and enter line are neither kept nor counted, section reopens later",
         section + "exit = \"^out\"\n[[sections.aggregates]]\nname = \"n\"\nkind = \"count\"\n",
         "in\na\nout in\nb\nin\nc\nout\n", "$SR|n=2\n[s] a\n[s] c"},
        {"match filters lines but keeps the section open", section + "match = \"^x\"\n", "in\nxa\nyb\nxc",
         "[s] xa\n[s] xc"},
        {"dropped and unkept lines still count; drop beats keep",
         section + "drop = [\"d\"]\nkeep = [\"k\"]\n[[sections.aggregates]]\nname = \"n\"\nkind = \"count\"\n",
         "in\nkd\nk\nz", "$SR|n=3\n[s] k"},
        {"sums read signed integers and skip the rest",
         silent + "[[sections.aggregates]]\nname = \"t\"\nkind = \"sum\"\npattern = '=([-+]?[0-9.]*)'\n",
         "in\n=+5\n=-3\n=1.5\n=\n=-\n=99999999999999999999", "$SR|t=2"},
        {"sums wrap around", silent + "[[sections.aggregates]]\nname = \"t\"\nkind = \"sum\"\npattern = '(\\S+)'\n",
         "in\n9223372036854775807\n1", "$SR|t=-9223372036854775808"},
        {"a zero total exists; a group that did not take part adds nothing",
         silent + "[[sections.aggregates]]\nname = \"t\"\nkind = \"sum\"\npattern = '(x)?([0-9]+)?'\n"
                  "[[sections.aggregates]]\nname = \"z\"\nkind = \"sum\"\npattern = '(0)'\n",
         "in\n5\n0", "$SR|z=0"},
        {"two sections add into one total; totals sort by their whole text",
         section + "[[sections.aggregates]]\nname = \"err\"\nkind = \"count\"\n"
                   "[[sections]]\nname = \"t\"\nenter = \"^in\"\n"
                   "[[sections.aggregates]]\nname = \"err2\"\nkind = \"count\"\npattern = \"^a\"\n"
                   "[[sections.aggregates]]\nname = \"err\"\nkind = \"count\"\npattern = \"^b\"\n",
         "in\na\nb\nc", "$SR|err2=1 err=4\n[s] a\n[s] b\n[s] c\n[t] a\n[t] b\n[t] c"},
        {"CR LF endings are removed, a lone CR stays, empty lines are lines", section + "drop = ['^\\s*$']\n",
         "in\r\na\r\n\r\nb\r", "[s] a\n[s] b\r"},
        {"without exit a section stays open; nothing kept means the slice passes through",
         section + "keep = [\"never\"]\n", "in\na\nb", "in\na\nb"},
        {"unknown keys are skipped",
         section + "[[sections.aggregates]]\nname = \"n\"\nkind = \"count\"\n"
                   "output_template_is_misspelt = 1\n",
         "in\na", "$SR|n=1\n[s] a"},
    };
    testing::PluginHarness h;
    for (const auto& c : cases) {
        const auto plugin = configured(c.rules);
        EXPECT_EQ(only_text(h.run(plugin, c.text)), c.expected) << c.name;
    }
}

TEST(StaticRulePlugin, OutputTemplate) {
    struct Case {
        const char* templ;
        const char* text;
        const char* expected;
    };
    // The body goes in before the totals, so {n} inside a kept line is replaced too, while an
    // unknown name stays as written. An empty template is still a template and gives empty output.
    // When no section opens, the template is not used and the slice passes through.
    const Case cases[] = {
        {"{body}|n={n} {missing}", "in\na {n}", "[s] a 1|n=1 {missing}"},
        {"only {n}", "in\na", "only 1"},
        {"", "in\na", ""},
        {"never used", "no section here", "no section here"},
    };
    testing::PluginHarness h;
    for (const auto& c : cases) {
        // The template key has to precede the first section header, or TOML would read it as a key
        // of that section. It is pasted between double quotes, so a row must not need escapes.
        const auto plugin = configured(std::string("output_template = \"") + c.templ +
                                       "\"\n[[sections]]\nname = \"s\"\nenter = \"^in\"\n"
                                       "[[sections.aggregates]]\nname = \"n\"\nkind = \"count\"\n");
        EXPECT_EQ(only_text(h.run(plugin, c.text)), c.expected) << c.templ;
    }
}

// Without rules the plugin must be harmless in the list: it claims nothing and changes nothing,
// even for text that the build rules would match.
TEST(StaticRulePlugin, RegisteredEmptyItNeverMatchesAndPassesTextThrough) {
    const auto plugin = make_static_rule_plugin();
    EXPECT_EQ(plugin->name(), "static_rule");
    EXPECT_EQ(plugin->priority(), 95);
    testing::PluginHarness h;
    for (const char* text : {"", "Compiling app\nerror: x\n", "anything"}) {
        EXPECT_FALSE(detect(*plugin, text).matched);
        const auto out = h.run(*plugin, text);
        EXPECT_EQ(only_text(out), text);
        // No name is set on text passed through, whereas the worked run carries static_rule.
        EXPECT_FALSE(out.plugin_name.has_value());
    }
}

TEST(StaticRulePlugin, ConfigureRefusalsLeaveThePluginUnchanged) {
    auto plugin = configured(kBuildRules);
    EXPECT_EQ(plugin.configure(std::any(42)), "Invalid config for static_rule plugin");
    const auto bad = plugin.configure(std::any(std::string("[[sections]]\nname = \"x\"\n")));
    ASSERT_TRUE(bad.has_value());
    // Searching backwards from position 0 can only match at the start, so this tests for the
    // prefix.
    EXPECT_EQ(bad->rfind("invalid static rule toml: ", 0), 0u) << *bad;
    EXPECT_NE(bad->find("missing field `enter`"), std::string::npos) << *bad;
    // A string literal in std::any is held as a const char pointer, not a std::string, so
    // configure has to accept both. A missing error becomes an empty string and fails the check.
    EXPECT_EQ(plugin.configure(std::any("this is = = not toml")).value_or("").rfind("invalid static rule toml: ", 0),
              0u);
    // After three refusals the build rules still give the score of the worked run, so new rules
    // must be read completely before they replace the old.
    EXPECT_EQ(detect(plugin, kBuildRun), (Detection{true, 0.75f}));

    // A configuration value replaces the sections; a bad pattern only
    // disables itself.
    StaticRuleConfig config;
    RuleSection broken;
    broken.name = "s";
    // An unclosed group is no valid pattern. As the enter pattern it means the section cannot
    // open; in keep it stands beside a valid one.
    broken.enter = "(";
    broken.keep = {"(", "ok"};
    config.sections.push_back(broken);
    EXPECT_FALSE(plugin.configure(std::any(config)).has_value());
    // The old build sections are gone, and this run does not contain the one keep word that still
    // works.
    EXPECT_EQ(detect(plugin, kBuildRun).matched, false);
    // The valid keep pattern is enough for a match, even though no line can open the section.
    EXPECT_EQ(detect(plugin, "all ok"), (Detection{true, 0.45f}));
}

TEST(StaticRuleParser, ReadsDocumentsAndReportsTheFirstProblem) {
    struct Case {
        const char* toml;
        // Only a part of the message has to match, so a row need not spell out the text around it.
        const char* error;  // nullptr: accepted
    };
    // Patterns are not compiled here, so an unclosed group is accepted, and unknown keys such as
    // exits are skipped. With several problems the first one is reported: a section holding only
    // an unknown key is said to lack its name, not its enter. Kinds are case-sensitive, so Count
    // is refused.
    const Case cases[] = {
        {"", nullptr},
        {"[[sections]]\nname = \"a\"\nenter = \"(\"\nexits = \"x\"", nullptr},
        {"sections = [{name = \"a\", enter = \"b\", aggregates = [{name = \"n\", kind = \"sum\"}]}]", nullptr},
        {"[[sections]]\nenter = \"b\"", "missing field `name`"},
        {"[[sections]]\nname = \"a\"", "missing field `enter`"},
        {"[[sections]]\nsplit_on = \"x\"", "missing field `name`"},
        {"[[sections]]\nname = \"a\"\nenter = \"b\"\n[[sections.aggregates]]\nname = \"n\"", "missing field `kind`"},
        {"[[sections]]\nname = \"a\"\nenter = \"b\"\n[[sections.aggregates]]\nname = \"n\"\nkind = \"Count\"",
         "unknown variant `Count`, expected `count` or `sum`"},
        {"[[sections]]\nname = \"a\"\nenter = \"b\"\nkeep = \"error\"",
         "invalid type: string \"error\", expected a sequence"},
        {"sections = [1]", "invalid type: integer `1`, expected struct RuleSection"},
        {"output_template = true", "invalid type: boolean `true`, expected a string"},
        {"[[sections]]\nname = 5\nenter = []", "invalid type: integer `5`, expected a string"},
        {"output_template = \"a\"\noutput_template = \"b\"", "output_template"},
    };
    for (const auto& c : cases) {
        const auto result = parse_static_rule_config(c.toml);
        if (c.error == nullptr) {
            EXPECT_TRUE(result.ok()) << c.toml << " -> " << (result.ok() ? "" : result.error());
        } else {
            // Stops the test here, because the next line reads an error that exists only after a
            // failure.
            ASSERT_FALSE(result.ok()) << c.toml;
            EXPECT_NE(result.error().find(c.error), std::string::npos) << result.error();
        }
    }
}

TEST(StaticRuleParser, WorkedDocumentReadsIntoRecords) {
    const auto result = parse_static_rule_config(kBuildRules);
    ASSERT_TRUE(result.ok()) << result.error();
    StaticRuleConfig expected;
    RuleSection build;
    build.name = "build";
    build.enter = "^Compiling";
    build.exit = "^Finished";
    build.keep = {"error", "warning"};
    // The rules write this pattern in single quotes, where TOML keeps backslashes as they are;
    // only the C++ literal needs them doubled.
    build.drop = {"^\\s*$"};
    build.aggregates = {{"errors", AggregateKind::count, "error"}, {"tests", AggregateKind::sum, "(\\d+) tests"}};
    expected.sections.push_back(build);
    EXPECT_EQ(result.value(), expected);
    const auto empty_template = parse_static_rule_config("output_template = \"\"");
    ASSERT_TRUE(empty_template.ok());
    // An empty template must stay distinct from an absent one: the first empties the output, the
    // second leaves the usual rendering.
    EXPECT_EQ(empty_template.value().output_template, std::optional<std::string>(""));
}

}  // namespace
}  // namespace zantibrel
