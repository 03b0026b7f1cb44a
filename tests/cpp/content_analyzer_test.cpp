/*
 * Tests the scoring that gives a slice of text a kind and a confidence, and the script
 * classification it draws on. Each matching rule adds its confidence to its kind, the best kind
 * wins, a small length bonus is added, and the result counts only from the threshold up. Known
 * tokens and the scripts of the text, read together with a hint from the source, add scores of
 * their own. One test holds the shortcuts of the rules to what their plain patterns answer.
 */
#include "core/content_analyzer/content_analyzer.hpp"
#include "core/content_analyzer/script_profile.hpp"
#include "base/utils/fatal_error.hpp"

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zantibrel {
namespace {

SliceInput slice_of(std::string text) {
    SliceInput slice;
    slice.text_storage = std::move(text);
    return slice;
}

// Without a source the scripts of the text add no score: the same ten Han characters are Unknown
// by default and a CodeBlock once a hint is given. An analyzer is made for each call, so no state
// carries over between cases.
AnalysisResult analyze_with(ContentAnalyzerConfig config, const std::string& text,
                            const SourceDescriptor* source = nullptr) {
    return ContentAnalyzer::create_or_fatal(std::move(config)).analyze(slice_of(text), source);
}

std::string repeated(std::string_view unit, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += unit;
    return out;
}

TEST(ContentAnalyzer, DefaultsHoldTheEightRulesAndSixTokenShapesInOrder) {
    const ContentAnalyzerConfig config = ContentAnalyzerConfig::defaults();
    std::vector<std::string> names;
    // The order matters to the tests too, as some reach rules by index: rule 0 is the Python trace
    // and rule 3 the JSON one.
    for (const auto& rule : config.rules) names.push_back(rule.name);
    EXPECT_EQ(names, (std::vector<std::string>{"stack_trace_python", "stack_trace_java", "stack_trace_node",
                                               "json_object_or_array", "xml_or_html_tag", "log_header_timestamp",
                                               "code_keywords", "sql_keywords"}));
    std::vector<std::string> shapes;
    ASSERT_TRUE(config.token_patterns);
    for (const auto& [name, pattern] : config.token_patterns->patterns) shapes.push_back(name);
    EXPECT_EQ(shapes, (std::vector<std::string>{"windows_path", "unix_path", "java_package", "maven_coord", "macro_ref",
                                                "gradle_path"}));
    EXPECT_TRUE(config.token_patterns->known_tokens.empty());
    EXPECT_EQ(config.threshold, 0.5f);
    EXPECT_EQ(config.default_kind, SliceType::Unknown);
}

struct AnalyzeCase {
    std::string text;
    // The reason prints the score with two decimals before it is capped, while the confidence is
    // held to 1: the text with both traces gives 1.81 here and 1.0 there.
    std::string reason;
    float confidence;
    SliceType kind;
};

TEST(ContentAnalyzer, DefaultRulesScoreSlices) {
    const std::string both_traces = "Traceback (most recent call last):\n    at run (/srv/app.js:10:5)\n";  // 66 bytes
    // The expected confidence is the rule's own plus 0.2 per thousand bytes of text, in
    // proportion. The nine bytes of "[1, 2, 3]" add 0.0018, giving 0.8518. Bytes count, not
    // characters: the date parted by U+3000 has 19 characters but 21 bytes, hence 0.021. Scores of
    // one kind add up, but those of different kinds do not, so "return x from y" gets 0.70 for SQL
    // and not 1.30.
    const AnalyzeCase cases[] = {
        {"", "Below threshold: 0.00", 0.0f, SliceType::Unknown},
        // Long text that no rule matches: the length bonus raises nothing.
        {repeated("x", 1500), "Below threshold: 0.00", 0.0f, SliceType::Unknown},
        {"[1, 2, 3]", "Score: 0.85", 0.85f + 0.009f * 0.2f, SliceType::JsonBlock},
        // Python and Node.js traces add up; the reason shows the unlimited sum.
        {both_traces, "Score: 1.81", 1.0f, SliceType::StackTrace},
        {"\tat com.acme.Main.run(Main.java:42)", "Score: 0.91", 0.90f + 0.035f * 0.2f, SliceType::StackTrace},
        {"<a>x</a>", "Score: 0.80", 0.80f + 0.008f * 0.2f, SliceType::XmlBlock},
        {"2024-01-02T03:04:05 up", "Score: 0.75", 0.75f + 0.022f * 0.2f, SliceType::LogBlock},
        // The date and time may be parted by any Unicode blank (U+3000 here).
        {"2024/01/02\u300003:04:05", "Score: 0.75", 0.75f + 0.021f * 0.2f, SliceType::LogBlock},
        {"SELECT id FROM users", "Score: 0.70", 0.70f + 0.02f * 0.2f, SliceType::SqlBlock},
        {"if ready", "Score: 0.60", 0.60f + 0.008f * 0.2f, SliceType::CodeBlock},
        // SQL outweighs code keywords.
        {"return x from y", "Score: 0.70", 0.70f + 0.015f * 0.2f, SliceType::SqlBlock},
        // Keywords only count as whole words, in the Unicode sense.
        {"selection fromage diff format", "Below threshold: 0.00", 0.0f, SliceType::Unknown},
        {"caf\u00e9if \u00e9select", "Below threshold: 0.00", 0.0f, SliceType::Unknown},
        {"diff if", "Score: 0.60", 0.60f + 0.007f * 0.2f, SliceType::CodeBlock},
        {"x = {\"a\": 1} trailing", "Below threshold: 0.00", 0.0f, SliceType::Unknown},
    };
    for (const auto& c : cases) {
        const AnalysisResult result = analyze_with(ContentAnalyzerConfig::defaults(), c.text);
        EXPECT_EQ(result.reason, c.reason) << c.text;
        EXPECT_FLOAT_EQ(result.confidence, c.confidence) << c.text;
        EXPECT_EQ(result.kind, c.kind) << c.text;
    }
}

TEST(ContentAnalyzer, ThresholdSwitchesAndDefaultKind) {
    ContentAnalyzerConfig exactly_half;
    // The pattern matches even an empty text, which earns no length bonus, so the score is exactly
    // 0.5. A score equal to the threshold is enough.
    exactly_half.rules.push_back({"anything", Regex("^"), 0.5f, SliceType::LogBlock, false, ""});
    const AnalysisResult at_threshold = analyze_with(exactly_half, "");
    EXPECT_EQ(at_threshold.reason, "Score: 0.50");
    EXPECT_EQ(at_threshold.confidence, 0.5f);
    EXPECT_EQ(at_threshold.kind, SliceType::LogBlock);

    ContentAnalyzerConfig rules_off = ContentAnalyzerConfig::defaults();
    rules_off.enable_rules = false;
    rules_off.default_kind = SliceType::Paragraph;
    const AnalysisResult disabled = analyze_with(rules_off, "Traceback (most recent call last):");
    EXPECT_EQ(disabled.reason, "Rules disabled");
    EXPECT_EQ(disabled.confidence, 0.0f);
    EXPECT_EQ(disabled.kind, SliceType::Paragraph);

    ContentAnalyzerConfig strict = ContentAnalyzerConfig::defaults();
    // The reason still names the score reached, 0.70, though the confidence falls to zero and the
    // kind to the default. That tells a near miss from a text that no rule matched.
    strict.threshold = 0.9f;
    strict.default_kind = SliceType::Line;
    const AnalysisResult below = analyze_with(strict, "SELECT 1");
    EXPECT_EQ(below.reason, "Below threshold: 0.70");
    EXPECT_EQ(below.confidence, 0.0f);
    EXPECT_EQ(below.kind, SliceType::Line);
}

// What a rule answers from its needed literal and pattern alone.
bool pattern_answer(const AnalyzerRule& rule, std::string_view text) {
    // The literal can only rule a text out; when it is found, the pattern still decides. An empty
    // literal gates nothing.
    if (!rule.needed_literal.empty() && text.find(rule.needed_literal) == std::string_view::npos) return false;
    return rule.whole_words ? rule.pattern.contains_whole_word(text) : rule.pattern.is_match(text);
}

TEST(ContentAnalyzer, RuleShortcutsAgreeWithThePatternsOnRandomTexts) {
    // Pieces near what the shortcuts decide: line starts past white space of
    // every kind, words inside words, case and letters beyond ASCII that
    // Unicode case folding joins to ASCII ones, digits of other scripts,
    // brackets at either end.
    const std::vector<std::string_view> pieces = {
        "at",
        "at ",
        " ",
        "\n",
        "\t",
        "\u00a0",
        "\u2028",
        "\r",
        "Foo",
        "x.Bar(",
        "App.java:12)",
        "(a.js:3:4)",
        ":",
        "if",
        "for",
        "format",
        "function",
        "_",
        "\u00e9",
        "\u017felect",
        "SELECT",
        "Select",
        "from",
        "where",
        "joins",
        "1",
        "class",
        "\u212a",
        "de",
        "f",
        "\xff",
        "[",
        "2024-01-15 10:00:00",
        "\u0662\u0660\u0662\u0664-01-15T10:00:00",
        "-01-15T10:00:00",
        "{",
        "}",
        "]",
        "2024/01/15 10:00:00",
        "1234",
        "-",
        "/",
        "x_",
        "9",
        "٢",
    };
    std::mt19937 random(3);
    const ContentAnalyzerConfig config = ContentAnalyzerConfig::defaults();
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        // Joins 0 to 11 pieces, so the empty text comes up too. Taking the remainder of the
        // generator's raw output, not a library distribution, gives the same texts with every
        // standard library.
        for (std::size_t n = random() % 12; n > 0; --n) text += pieces[random() % pieces.size()];
        // One scan shared by every rule, as an analysis does, and one per rule.
        WordListScan shared_scan(text);
        // The shared scan passes from rule to rule in configuration order, so no answer may depend
        // on what earlier rules asked of it. It belongs to one text and is therefore made anew
        // each round.
        for (const AnalyzerRule& rule : config.rules) {
            EXPECT_EQ(rule.matches(text), pattern_answer(rule, text)) << rule.name << ": " << text;
            EXPECT_EQ(rule.matches(text, shared_scan), pattern_answer(rule, text)) << rule.name << ": " << text;
        }
    }
}

TEST(ContentAnalyzer, NeededLiteralGatesTheRulePattern) {
    ContentAnalyzerConfig gated;
    // The parentheses belong to the literal, which is searched as plain text: "ok" alone does not
    // contain "(ok)" and is refused although "^" matches it.
    gated.rules.push_back({"gated", Regex("^"), 0.5f, SliceType::LogBlock, false, "(ok)"});
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {"", "Below threshold: 0.00"},
        {"ok", "Below threshold: 0.00"},
        {"said (ok) twice", "Score: 0.50"},
    };
    for (const auto& c : cases) EXPECT_EQ(analyze_with(gated, c.text).reason, c.reason) << c.text;
}

TEST(ContentAnalyzer, KnownTokensAndScriptMakeUpScoreCodeBlocks) {
    ContentAnalyzerConfig with_tokens = ContentAnalyzerConfig::defaults();
    with_tokens.token_patterns->known_tokens["/usr/lib/"] = {"a", "b", 1};
    with_tokens.token_patterns->known_tokens["com.acme$FOO"] = {"c", "d", 2};
    const TokenPatternSet& set = *with_tokens.token_patterns;
    // One reference per shape that matches the whole known text.
    EXPECT_EQ(ContentAnalyzer::match_token_patterns(set, "/usr/lib/").size(), 1u);
    EXPECT_EQ(ContentAnalyzer::match_token_patterns(set, "com.acme$FOO").size(), 2u);
    EXPECT_TRUE(ContentAnalyzer::match_token_patterns(set, "/usr/bin/").empty());
    // A fresh default set is still empty after the two additions above, so defaults() must not
    // hand out one set to several callers.
    EXPECT_TRUE(
        ContentAnalyzer::match_token_patterns(*ContentAnalyzerConfig::defaults().token_patterns, "/usr/lib/").empty());

    const AnalysisResult token = analyze_with(with_tokens, "/usr/lib/");
    EXPECT_EQ(token.kind, SliceType::CodeBlock);
    // A known token weighs 0.5, which already meets the default threshold; its nine bytes add
    // 0.0018.
    EXPECT_FLOAT_EQ(token.confidence, 0.5f + 0.009f * 0.2f);

    SourceDescriptor han_hint;
    han_hint.script_hint = 5;
    const std::string han = repeated("\u6f22", 10);  // 30 bytes
    EXPECT_EQ(analyze_with(ContentAnalyzerConfig::defaults(), han).kind, SliceType::Unknown);
    // Hint 5 stands for Han, the script of the text. Thirty bytes of it score 0.8, while the 120
    // bytes below score only 0.5, so the length picks between two weights before the usual bonus
    // is added.
    const AnalysisResult short_han = analyze_with(ContentAnalyzerConfig::defaults(), han, &han_hint);
    EXPECT_EQ(short_han.kind, SliceType::CodeBlock);
    EXPECT_FLOAT_EQ(short_han.confidence, 0.8f + 0.03f * 0.2f);
    const AnalysisResult long_han = analyze_with(ContentAnalyzerConfig::defaults(), repeated("\u6f22", 40), &han_hint);
    EXPECT_FLOAT_EQ(long_han.confidence, 0.5f + 0.12f * 0.2f);
    // Mixed scripts with a Latin hint: only the mixed weight, below threshold.
    SourceDescriptor latin_hint;
    // Four Han, three Latin and three Cyrillic characters make a largest share of 0.4, so no
    // script dominates. The 21 bytes bring the score to 0.3042, printed as 0.30.
    const AnalysisResult mixed = analyze_with(ContentAnalyzerConfig::defaults(),
                                              repeated("\u6f22", 4) + "abc" + "\u0416\u0416\u0416", &latin_hint);
    EXPECT_EQ(mixed.reason, "Below threshold: 0.30");
}

TEST(ContentAnalyzer, CreationRefusesNegativeConfidences) {
    struct Case {
        float confidence;
        bool accepted;
    };
    // Only values below zero are refused. Negative zero equals zero, and NaN is not less than any
    // number, so both pass. Values above 1 pass as well, since the limit of 1 applies to the
    // result and not to the rule.
    const Case cases[] = {{-0.1f, false}, {-0.0f, true}, {0.0f, true}, {std::nanf(""), true}, {2.0f, true}};
    for (const auto& c : cases) {
        ContentAnalyzerConfig config = ContentAnalyzerConfig::defaults();
        config.rules[3].confidence = c.confidence;
        const auto analyzer = ContentAnalyzer::create(std::move(config));
        EXPECT_EQ(analyzer.ok(), c.accepted) << c.confidence;
        if (!analyzer.ok()) {
            EXPECT_EQ(analyzer.error().display(), "E_ANALYZER_INVALID_CONFIG");
        }
    }
    ContentAnalyzerConfig refused = ContentAnalyzerConfig::defaults();
    refused.rules[0].confidence = -1.0f;
    try {
        ContentAnalyzer::create_or_fatal(std::move(refused));
        FAIL() << "a refused configuration must be fatal";
    } catch (const FatalError& error) {
        EXPECT_STREQ(error.what(), "E_PIPELINE_ANALYZER_INIT");
    }
}

TEST(ScriptProfile, ClassesOfCodePointsAndHints) {
    // Several of these sit on the edge of a range: 0x52F is still Cyrillic and 0x530 no longer is,
    // and Hebrew ends at 0xFB4F right where Arabic begins at 0xFB50.
    const std::pair<char32_t, ScriptClass> points[] = {
        {U'a', ScriptClass::LatinAndOther},
        {0xBF, ScriptClass::LatinAndOther},
        {0x400, ScriptClass::Cyrillic},
        {0x52F, ScriptClass::Cyrillic},
        {0x530, ScriptClass::LatinAndOther},
        {0x3400, ScriptClass::Han},
        {0x2EBEF, ScriptClass::Han},
        {0xAC00, ScriptClass::HangulSyllables},
        {0xFB4F, ScriptClass::Hebrew},
        {0xFB50, ScriptClass::Arabic},
        {0x1F00, ScriptClass::Greek},
        {0x0E7F, ScriptClass::Thai},
        {0xA8E0, ScriptClass::Devanagari},
        {0x3130, ScriptClass::HangulJamo},
        {0x3040, ScriptClass::Hiragana},
        {0x31F0, ScriptClass::Katakana},
        {0xF900, ScriptClass::CjkCompatibility},
        {0x2FA1F, ScriptClass::CjkCompatibility},
        {0x1F600, ScriptClass::LatinAndOther},
    };
    for (const auto& [point, script] : points)
        EXPECT_EQ(script_class_of(point), script) << std::hex << static_cast<std::uint32_t>(point);

    // A number far past the others, such as 200, falls back to LatinAndOther; of those tried, only
    // 20 gives None.
    const std::pair<std::uint8_t, ScriptClass> hints[] = {
        {4, ScriptClass::LatinAndOther},    {5, ScriptClass::Han},
        {8, ScriptClass::LatinAndOther},    {9, ScriptClass::JapaneseHan},
        {11, ScriptClass::HangulSyllables}, {14, ScriptClass::Cyrillic},
        {16, ScriptClass::Arabic},          {18, ScriptClass::Hebrew},
        {19, ScriptClass::LatinAndOther},   {20, ScriptClass::None},
        {200, ScriptClass::LatinAndOther},
    };
    for (const auto& [hint, script] : hints) EXPECT_EQ(script_class_of_hint(hint), script) << int(hint);
}

TEST(ScriptProfile, DominantShareAndMixture) {
    struct Case {
        std::string text;
        std::uint8_t hint;
        ScriptProfile expected;
    };
    const std::string han = "\u6f22", hangul = "\uac00", cyrillic = "\u0416";
    // Shares count characters, not bytes. Three Han and a stray byte give 3/4, enough for Han to
    // win; two and a stray byte give 2/3, which leaves the choice to the hint, although by bytes
    // it would be 6/7. The second member is set when the largest share is below one half, as with
    // 40 of 100, but not for an empty text.
    const Case cases[] = {
        {repeated(han, 75) + repeated("a", 25), 12, {ScriptClass::Han, false}},
        // A share of 0.6 leaves the choice to the hint; 60 is not below 50.
        {repeated(han, 60) + repeated("a", 30) + repeated(cyrillic, 10), 12, {ScriptClass::Cyrillic, false}},
        {repeated(han, 40) + repeated("a", 35) + repeated(hangul, 25), 0, {ScriptClass::LatinAndOther, true}},
        {repeated("\U00020000", 3) + "a", 0, {ScriptClass::Han, false}},
        {repeated(cyrillic, 4), 0, {ScriptClass::Cyrillic, false}},
        {"", 20, {ScriptClass::None, false}},
        {"", 9, {ScriptClass::JapaneseHan, false}},
        // A stray byte counts as one character outside the listed scripts.
        {repeated(han, 3) + "\xFF", 0, {ScriptClass::Han, false}},
        {repeated(han, 2) + "\xFF", 10, {ScriptClass::HangulSyllables, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(classify_scripts(c.text, c.hint), c.expected) << c.text;
}

}  // namespace
}  // namespace zantibrel
