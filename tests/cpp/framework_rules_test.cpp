/*
 * Follows framework detection from the inside out: one feature pattern against a line, then the
 * any, all and combo rules built from patterns, then a whole rule file. The JSON parser and the
 * directory loader that fill such files come after that. The matching tests build their rules in
 * memory, the parser tests read literal JSON, and the loader tests read fixture directories or a
 * scratch one. Loader faults are seen two ways, as collected errors and as told lines, and both
 * views are held to the same order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_slicer/framework_config_json.hpp"
#include "core/text_slicer/framework_config_loader.hpp"
#include "core/text_slicer/framework_rule.hpp"
#include "scratch_directory.hpp"

namespace zantibrel {
namespace {

namespace fs = std::filesystem;

// ZANTIBREL_FIXTURES_DIR has to be defined at compile time. The loader tests count on `workdir`
// and `broken` existing below this path and on `does_not_exist` staying absent.
const fs::path kFixtures = fs::path(ZANTIBREL_FIXTURES_DIR) / "frameworks";

// Leaving `end` out is a case of its own: a PairedDelimiters pattern without an end asks for its
// opening text alone, so "{{ open only" matches it.
FeaturePattern pattern(PatternType type, std::string text, std::optional<std::string> end = std::nullopt) {
    return FeaturePattern{type, std::move(text), std::move(end)};
}

TEST(FrameworkRule, PatternTests) {
    struct Case {
        FeaturePattern pattern;
        std::string line;
        bool matches;
    };
    // Contains minds the case of letters, and Regex matches nothing, not even with ".*".
    // PrefixChar wants a letter right after the character, so "key: value" and "ends with:" fail;
    // "a ::b" fails too, though its second colon has a letter behind it. Paired delimiters need
    // both texts somewhere in the line, in either order.
    const std::vector<Case> cases = {
        {pattern(PatternType::Contains, "v-if"), "<div v-if=\"x\">", true},
        {pattern(PatternType::Contains, "V-IF"), "<div v-if=\"x\">", false},
        {pattern(PatternType::StartsWith, "@extends"), "@extends('layout')", true},
        {pattern(PatternType::StartsWith, "@extends"), "x @extends", false},
        {pattern(PatternType::EndsWith, "%}"), "{% block %}", true},
        {pattern(PatternType::Regex, ".*"), "anything", false},
        {pattern(PatternType::PrefixChar, ":"), "<a :href=\"x\">", true},
        {pattern(PatternType::PrefixChar, ":"), "<a :\xC3\xA9t\xC3\xA9>", true},  // any letter, not only ASCII
        {pattern(PatternType::PrefixChar, ":"), "key: value", false},
        {pattern(PatternType::PrefixChar, ":"), "ends with:", false},
        {pattern(PatternType::PrefixChar, ":"), "a ::b", false},
        {pattern(PatternType::PairedDelimiters, "{{", "}}"), "}} then {{", true},
        {pattern(PatternType::PairedDelimiters, "{{", "}}"), "{{ open only", false},
        {pattern(PatternType::PairedDelimiters, "{{"), "{{ open only", true},
    };
    // The message names the pattern and the line, since the table's rows carry no name.
    for (const Case& c : cases) {
        EXPECT_EQ(feature_pattern_matches(c.line, c.pattern), c.matches) << c.pattern.pattern << " / " << c.line;
    }
}

TEST(FrameworkRule, DetectionRulesAndFiles) {
    const FeaturePattern yes = pattern(PatternType::Contains, "a");
    const FeaturePattern no = pattern(PatternType::Contains, "zzz");
    // "a line" does contain "a", so this pattern fails for its type and not for its text. Inside a
    // rule it counts as a miss: it sinks an `all` and adds nothing to an `any`.
    const FeaturePattern never = pattern(PatternType::Regex, "a");
    struct Case {
        const char* name;
        DetectionRuleFile rule;
        bool matches;
    };
    // An empty `any` fails and an empty `all` holds. A combo needs its required patterns, and at
    // least one optional hit once it lists optional patterns: {no, yes} is enough, {no} is not,
    // and an empty list asks for nothing.
    const std::vector<Case> cases = {
        {"any empty", AnyRule{{}}, false},
        {"any one", AnyRule{{no, yes}}, true},
        {"any with only regex", AnyRule{{never}}, false},
        {"all empty", AllRule{{}}, true},
        {"all with regex", AllRule{{yes, never}}, false},
        {"combo without optional", ComboRule{{yes}, {}}, true},
        {"combo optional missed", ComboRule{{yes}, {no}}, false},
        {"combo optional hit", ComboRule{{yes}, {no, yes}}, true},
        {"combo required missed", ComboRule{{no}, {yes}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detection_rule_matches("a line", c.rule), c.matches) << c.name;
        // A file holding a single rule must answer just as that rule does, so each case is checked
        // at both levels.
        const FrameworkRule file{{c.rule}, "f", SliceType::Unknown, 1};
        EXPECT_EQ(framework_rule_matches("a line", file), c.matches) << c.name;
    }
    // A file without rules matches nothing, unlike an empty `all` rule, so a rule file left blank
    // cannot claim lines.
    const FrameworkRule no_rules{{}, "empty", SliceType::Unknown, 1};
    EXPECT_FALSE(framework_rule_matches("a line", no_rules));
    // The rules of one file are joined by "and": the first holds here and the second does not, so
    // the file does not match.
    const FrameworkRule two_rules{{AllRule{{yes}}, AnyRule{{no}}}, "two", SliceType::Unknown, 1};
    EXPECT_FALSE(framework_rule_matches("a line", two_rules));
}

TEST(FrameworkConfigJson, AcceptedForms) {
    // Shows the looser spellings the parser takes: an enum value as a string or as an object with
    // a null member, unknown fields passed over, and a null `end_delimiter` read as none. 255 is
    // the highest priority accepted; 256 is refused in the next test.
    auto object_form = parse_framework_config_file(
        R"({"name":"Jinja","slice_type":{"JinjaTemplate":null},"priority":255,"unknown":[1,2],
            "rules":[{"type":"combo","required":[{"pattern_type":{"contains":null},"pattern":"{%"}],"optional":[]},
                     {"type":"any","patterns":[{"pattern_type":"paired_delimiters","pattern":"{{","end_delimiter":null}]}]})");
    ASSERT_TRUE(object_form) << object_form.error();
    EXPECT_EQ(object_form.value().name, "Jinja");
    EXPECT_EQ(object_form.value().slice_type, SliceType::JinjaTemplate);
    EXPECT_EQ(object_form.value().priority, 255);
    EXPECT_FALSE(object_form.value().description.has_value());
    // The count is asserted before the rules are indexed. std::get throws if a rule was read as
    // another type, which fails the test as well.
    ASSERT_EQ(object_form.value().rules.size(), 2u);
    const auto& combo = std::get<ComboRule>(object_form.value().rules[0]);
    EXPECT_EQ(combo.required[0].pattern, "{%");
    EXPECT_FALSE(std::get<AnyRule>(object_form.value().rules[1]).patterns[0].end_delimiter.has_value());

    // The array form goes by position: name, slice type, priority, rules, description.
    auto array_form = parse_framework_config_file(R"(["Go","CodeBlock",0,[],"Go sources"])");
    ASSERT_TRUE(array_form) << array_form.error();
    EXPECT_EQ(array_form.value().slice_type, SliceType::CodeBlock);
    EXPECT_EQ(array_form.value().description, "Go sources");
}

TEST(FrameworkConfigJson, RejectedDocuments) {
    struct Case {
        std::string json;
        std::string message_part;
    };
    // Valid remaining fields, so that the fault written in front of them is the one reported. The
    // text begins with a comma and leaves the closing brace to each case.
    const std::string ok_rest = R"(,"slice_type":"SqlBlock","rules":[])";
    // Each message has to name what was wrong, not merely refuse the document. Variant names mind
    // case, so "sqlblock" and "Any" are unknown. An array of four elements is too short because
    // the positional form needs its description, while the object form may omit it.
    const std::vector<Case> cases = {
        {R"({"name":"x","priority":256)" + ok_rest + "}", "256"},
        {R"({"name":"x","priority":-1)" + ok_rest + "}", "-1"},
        {R"({"name":"x","priority":1.5)" + ok_rest + "}", "1.5"},
        {R"({"priority":1)" + ok_rest + "}", "missing field `name`"},
        {R"({"name":"x","name":"y","priority":1)" + ok_rest + "}", "duplicate field `name`"},
        {R"({"name":"x","priority":1,"slice_type":"sqlblock","rules":[]})", "unknown variant `sqlblock`"},
        {R"({"name":"x","priority":1,"slice_type":"SqlBlock","rules":[{"type":"Any","patterns":[]}]})",
         "unknown variant `Any`"},
        {R"({"name":"x","priority":1,"slice_type":"SqlBlock","rules":[{"type":"any"}]})", "missing field `patterns`"},
        {R"({"name":"x","priority":1,"slice_type":"SqlBlock","rules":[{"type":"all","patterns":[{"pattern_type":"glob","pattern":"*"}]}]})",
         "unknown variant `glob`"},
        {R"({"name":"x","priority":1)" + ok_rest + "} trailing", "line 1"},
        {R"(["x","SqlBlock",1,[]])", "invalid length 4"},
        {std::string(129, '[') + std::string(129, ']'), "recursion limit"},
        {"", "line 1"},
    };
    for (const Case& c : cases) {
        auto parsed = parse_framework_config_file(c.json);
        ASSERT_FALSE(parsed) << c.json;
        EXPECT_NE(parsed.error().find(c.message_part), std::string::npos) << c.json << " -> " << parsed.error();
    }
    // 128 levels are still read (and then refused only for their shape).
    auto deep = parse_framework_config_file(std::string(128, '[') + std::string(128, ']'));
    ASSERT_FALSE(deep);
    EXPECT_EQ(deep.error().find("recursion limit"), std::string::npos);
}

TEST(FrameworkConfigLoader, FindsTheRuleDirectory) {
    // This fixture holds its own config/frameworks, so it is found without any executable
    // directory.
    const fs::path workdir = kFixtures / "workdir";
    EXPECT_EQ(find_framework_config_dir_from(workdir, std::nullopt), workdir / "config" / "frameworks");
    // Without a local config the executable's directory is searched, then
    // "../../config" from there without a further check.
    EXPECT_EQ(find_framework_config_dir_from(kFixtures / "broken", workdir), workdir / "config" / "frameworks");
    // fs::path compares element by element without resolving "..", so the expected value must keep
    // the "../../config" spelling.
    EXPECT_EQ(find_framework_config_dir_from(kFixtures / "broken", kFixtures / "broken"),
              kFixtures / "broken" / "../../config" / "frameworks");
    // With no executable directory known, "." takes its place.
    EXPECT_EQ(find_framework_config_dir_from(kFixtures / "broken", std::nullopt),
              fs::path(".") / "../../config" / "frameworks");
}

TEST(FrameworkConfigLoader, LoadsByPriorityAndSkipsBadFiles) {
    const fs::path rule_dir = find_framework_config_dir_from(kFixtures / "workdir", std::nullopt);
    // Bad files are collected here while the load itself succeeds, so one faulty file costs only
    // its own rule.
    std::vector<CodedError> skipped;
    auto loaded = load_framework_configs(rule_dir, &skipped);
    ASSERT_TRUE(loaded) << loaded.error().display();
    std::vector<std::string> names;
    for (const FrameworkRule& rule : loaded.value()) names.push_back(rule.name);
    // Higher priority first; equal ones keep load order (frameworks first,
    // then file-name order). Files not ending in ".json" are not read.
    EXPECT_EQ(names, (std::vector<std::string>{"SQL", "Blade", "Vue"}));
    EXPECT_EQ(loaded.value()[0].slice_type, SliceType::SqlBlock);

    // The errors come in load order: an entry that could not be read, then a file that was read
    // but not accepted as a rule. The display puts the quoted path before the reason, hence the
    // quote and colon after each file name.
    ASSERT_EQ(skipped.size(), 2u);
    EXPECT_EQ(skipped[0].code, "E_FRAMEWORK_CONFIG_READ_FILE");
    EXPECT_NE(skipped[0].display().find("dir.json\":"), std::string::npos) << skipped[0].display();
    EXPECT_EQ(skipped[1].code, "E_FRAMEWORK_CONFIG_PARSE_JSON");
    EXPECT_NE(skipped[1].display().find("too_high.json\":"), std::string::npos) << skipped[1].display();

    // Vue comes last in the order checked above. Matching lines against it shows that the
    // patterns, too, came through the load intact.
    const FrameworkRule& vue = loaded.value()[2];
    EXPECT_TRUE(framework_rule_matches("<p v-bind:title=\"t\">", vue));
    EXPECT_FALSE(framework_rule_matches("<p v-bind title", vue));
}

TEST(FrameworkConfigLoader, EachFaultIsToldAsOneLine) {
    // Runs the load that reports through a callback and returns the number of rules with the lines
    // told. Each line is copied into a string, so the list does not depend on how long the view
    // stays valid.
    const auto told_by_load = [](const fs::path& rule_dir) {
        std::vector<std::string> told;
        const FrameworkRules rules =
            load_framework_rules_telling_faults(rule_dir, [&](std::string_view line) { told.emplace_back(line); });
        return std::make_pair(rules.size(), told);
    };
    // The same directory as in the load test, so the same three rules and the same two faults are
    // expected, now worded as lines.
    const auto [loaded, told] = told_by_load(find_framework_config_dir_from(kFixtures / "workdir", std::nullopt));
    EXPECT_EQ(loaded, 3u);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_TRUE(told[0].starts_with("[zantibrel:frameworks] rule file skipped: E_FRAMEWORK_CONFIG_READ_FILE:"))
        << told[0];
    EXPECT_TRUE(told[1].starts_with("[zantibrel:frameworks] rule file skipped: E_FRAMEWORK_CONFIG_PARSE_JSON:"))
        << told[1];
    // A directory that cannot be listed leaves no rules at all. Only the last line is checked,
    // which leaves room for other faults told before it.
    const auto [none, refused] = told_by_load(kFixtures / "broken");
    EXPECT_EQ(none, 0u);
    ASSERT_FALSE(refused.empty());
    EXPECT_TRUE(refused.back().starts_with("[zantibrel:frameworks] rules not read: E_FRAMEWORK_CONFIG_READ_DIR:"))
        << refused.back();
    // A missing directory is no fault, so nothing is told.
    EXPECT_TRUE(told_by_load(kFixtures / "does_not_exist").second.empty());
}

TEST(FrameworkConfigLoader, UnlistableDirectoryFailsTheWholeLoad) {
    auto loaded = load_framework_configs(kFixtures / "broken");
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().code, "E_FRAMEWORK_CONFIG_READ_DIR");
    // Only the code and the quoted path are fixed; the reason after them is left open. rfind with
    // position 0 can match at the very start alone, so it serves as a prefix test.
    const std::string expected_prefix =
        "E_FRAMEWORK_CONFIG_READ_DIR:\"" + (kFixtures / "broken" / "languages").string() + "\":";
    EXPECT_EQ(loaded.error().display().rfind(expected_prefix, 0), 0u) << loaded.error().display();

    // In contrast to a directory that cannot be listed, a missing one loads as an empty list.
    auto missing = load_framework_configs(kFixtures / "does_not_exist");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing.value().empty());
}

TEST(FrameworkConfigLoader, SkipsWhatIsNotASmallRegularFileAtOnce) {
    const testing::ScratchDirectory scratch("framework_configs");
    // Opening a fifo for reading normally waits for a writer, and /dev/zero never ends, so a
    // loader that simply opened and read these entries would hang the test.
    scratch.make_fifo("frameworks/fifo.json");
    scratch.link("frameworks/zero.json", "/dev/zero");
    // 2 << 20 is 2 MiB, twice the limit. The blanks are no valid JSON either, so the read error
    // expected below shows that the size is judged before any parsing.
    scratch.write("languages/huge.json", std::string(2 << 20, ' '));
    std::vector<CodedError> skipped;
    const auto loaded = load_framework_configs(scratch.root(), &skipped);
    ASSERT_TRUE(loaded) << loaded.error().display();
    EXPECT_TRUE(loaded.value().empty());
    std::vector<std::string> errors;
    for (const CodedError& error : skipped) errors.push_back(error.display());
    // Builds the full display text, so code, path and reason are all compared exactly.
    const auto expected = [&](const std::string& relative, const std::string& reason) {
        return "E_FRAMEWORK_CONFIG_READ_FILE:\"" + (scratch.root() / relative).string() + "\":" + reason;
    };
    // The link is judged by its target, a device. The order is again frameworks before languages,
    // then by file name.
    EXPECT_EQ(errors, (std::vector<std::string>{expected("frameworks/fifo.json", "not a regular file"),
                                                expected("frameworks/zero.json", "not a regular file"),
                                                expected("languages/huge.json", "file larger than 1 MiB")}));
}

}  // namespace
}  // namespace zantibrel
