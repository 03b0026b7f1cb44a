#include "base/yaml/yaml_data.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/yaml/yaml_line_shape.hpp"
#include "base/yaml/yaml_lines.hpp"
#include "base/yaml/yaml_tree.hpp"

namespace zantibrel {
namespace {

TEST(YamlData, TheReaderJudgesWhetherAnotherFormKeepsTheData) {
    struct Case {
        std::string text;
        std::string changed;
        YamlJudgement any;
        YamlJudgement structured;
    };
    const Case cases[] = {
        // A blank line inside a plain value is a line feed of it.
        {"k: a b\n\n  c d", "k: a b\n  c d", YamlJudgement::other_data, YamlJudgement::other_data},
        // A trailing blank of a block scalar's line is its own; of a plain
        // value it is not.
        {"k: |\n  a \n  b", "k: |\n  a\n  b", YamlJudgement::other_data, YamlJudgement::other_data},
        {"k: a \nj: b", "k: a\nj: b", YamlJudgement::same_data, YamlJudgement::no_data},
        // A kept final line, read as lines a line feed ends.
        {"k: |+\n  a\n\n", "k: |+\n  a\n", YamlJudgement::other_data, YamlJudgement::other_data},
        // Lines of "word: text" are data only to a tidying.
        {"error: it broke\nhint: retry", "error: it broke", YamlJudgement::other_data, YamlJudgement::no_data},
        // Nested data moved to the margin.
        {"spec:\n  replicas: 3", "spec:\nreplicas: 3", YamlJudgement::other_data, YamlJudgement::other_data},
        // A quoted "true" is no boolean.
        {"k: \"true\"\nl: [1]", "k: true\nl: [1]", YamlJudgement::other_data, YamlJudgement::other_data},
        // A line of text, colour codes, a line rewritten in place: no data.
        {"just a sentence", "just a sentence.", YamlJudgement::no_data, YamlJudgement::no_data},
        {"k: \x1b[31mred\x1b[0m\n  more", "k: red\n  more", YamlJudgement::no_data, YamlJudgement::no_data},
        {"k: 10%\rk: 50%", "k: 50%", YamlJudgement::no_data, YamlJudgement::no_data},
        // Text the reader refuses.
        {"k: 'a' b\n  c: d", "k: a", YamlJudgement::unreadable, YamlJudgement::unreadable},
        // Every document of a stream counts.
        {"a: [1]\n---\nb: [2]", "a: [1]\n---\nb: [3]", YamlJudgement::other_data, YamlJudgement::other_data},
        {"a: [1]\n---\nb: [2]", "a: [1]\nb: [2]", YamlJudgement::other_data, YamlJudgement::other_data},
        // A scalar document of a stream that holds a collection is data too.
        {"--- a\n\n  b\n---\nk: [1]", "--- a\n  b\n---\nk: [1]", YamlJudgement::other_data, YamlJudgement::other_data},
        // So is one of a text that opens as a stream says it is one; a line of
        // text without that is none.
        {"--- a\n\n  b\n", "--- a\n  b\n", YamlJudgement::other_data, YamlJudgement::other_data},
        {"%YAML 1.1\n--- |\n  a \n", "%YAML 1.1\n--- |\n  a\n", YamlJudgement::other_data, YamlJudgement::other_data},
        {"a\n\n  b\n", "a\n  b\n", YamlJudgement::no_data, YamlJudgement::no_data},
        // An alias is the node it names; anchors and their names are no data.
        {"a: &x {k: 1}\nb: *x", "a: &y {k: 1}\nb: *y", YamlJudgement::same_data, YamlJudgement::same_data},
        {"a: &x {k: 1}\nb: *x", "a: {k: 1}\nb: {k: 1}", YamlJudgement::same_data, YamlJudgement::same_data},
        {"a: &x {k: 1}\nb: *x", "a: {k: 1}\nb: {k: 2}", YamlJudgement::other_data, YamlJudgement::other_data},
        // A complex key, a tag on the root.
        {"? [a, b]\n: c\n", "? [a, b]\n: d\n", YamlJudgement::other_data, YamlJudgement::other_data},
        {"!!map\nk: a\n\n  b", "!!map\nk: a\n  b", YamlJudgement::other_data, YamlJudgement::other_data},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(judge_yaml_data(c.text, c.changed, YamlDataSought::any), c.any) << c.text;
        EXPECT_EQ(judge_yaml_data(c.text, c.changed, YamlDataSought::structured), c.structured) << c.text;
    }
}

TEST(YamlData, ATidyingIsJudgedOnTheDocumentACommandPrints) {
    struct Case {
        const char* text;
        const char* changed;
        bool kept;
    };
    const Case cases[] = {
        {"+ cat v.yaml\nk: a\n\n  b", "+ cat v.yaml\nk: a\n  b", false},
        {"$ cat v.yaml\nk: |\n  a \n", "$ cat v.yaml\nk: |\n  a\n", false},
        {"+ cat v.yaml\nk: a \nj: b", "+ cat v.yaml\nk: a\nj: b", true},
        // A rewrite of the command's line, or a first line that is no
        // command's, leaves the text judged whole, as before.
        {"+ cat v.yaml  \nk: a\n\n  b", "+ cat v.yaml\nk: a\n  b", true},
        {"note\nk: a\n\n  b", "note\nk: a\n  b", true},
    };
    for (const Case& c : cases) EXPECT_EQ(yaml_data_kept(c.text, c.changed), c.kept) << c.text;
}

TEST(YamlData, AnAliasThatNestsAValueInItselfEndsTheComparison) {
    const std::string text = "a: &x [1, *x]\nb: [2]";
    EXPECT_NE(judge_yaml_data(text, text + "\n", YamlDataSought::any), YamlJudgement::same_data);
}

// The documents are built from the reader's events, within budgets of
// events and nesting: a text whose nodes a reader that builds its own
// multiplies without end (a complex key holding flow collections, under 50
// bytes) is read at once.
TEST(YamlData, TheReadingKeepsWithinItsBudgets) {
    const std::string text = "d:\n  ?\n  : [\n [\n ],{\n  \"\":\n  i},\n [],\n\n   p\n]\n";
    const std::optional<YamlTree> tree = read_yaml_tree(text);
    ASSERT_NE(tree, std::nullopt);
    EXPECT_LT(tree->nodes.size(), text.size());
    EXPECT_EQ(judge_yaml_data(text, text + " ", YamlDataSought::any), YamlJudgement::same_data);
    std::string deep = "k: " + std::string(kMaxYamlNesting + 1, '[') + std::string(kMaxYamlNesting + 1, ']');
    EXPECT_EQ(read_yaml_tree(deep), std::nullopt);
    deep = "k: " + std::string(kMaxYamlNesting - 1, '[') + std::string(kMaxYamlNesting - 1, ']');
    EXPECT_NE(read_yaml_tree(deep), std::nullopt);
}

TEST(YamlLines, LinesLookLikeAYamlDocumentByTheirShape) {
    const std::pair<std::string, bool> cases[] = {
        {"k: v\n  more\nj:\n  - x", true},
        {"# a comment\n---\n- item\n-\n  k: v", true},
        {"'quoted key': 1\n\"k\": 2", true},
        // Complex keys and their values, properties before a node, a flow
        // collection or a quoted scalar going on at the margin, a document
        // that is one scalar or one flow collection, a directive.
        {"? [a, b]\n: c\n? |\n  k\n:\n  - v", true},
        {"!!map\n&a k: v\n!!str j: *a\n*a : w", true},
        {"x: [a,\nb]\ny: {\n}\nq: \"one\ntwo\"", true},
        {"k: |\n  a\n  \tb", true},
        {"---\nplain text of a document\nat the margin\n---\nk: v", true},
        {"--- |\n  text\n... \n%YAML 1.1\n---\n{a: 1,\n b: 2}", true},
        // A key holding blanks, as prose opens a line too: the reader
        // judges such lines.
        {"my key: 1\nsummary: one\n\n  two", true},
        {"Build failed: see below", true},
        // Prose, a tool's location, a log line, a line at the margin that
        // opens no node, a tab in the indentation, lines of JSON records
        // (a document of one flow collection ends with it), a JSON document
        // (JSON's to judge).
        {"Build failed. See below", false},
        {"2 const a: Order = { id: 1 }\nk: v", false},
        {"main.c:12:5: error: x", false},
        {"2024-01-01 12:00:00 INFO k: v", false},
        {"k: v\nplain text at the margin", false},
        {"k:\n\tv: 1", false},
        {"{\"a\": 1}\n{\"a\": 2}", false},
        {"{\"a\": [1,\n  2]}", false},
        {"[1, 2]", false},
        {"", false},
    };
    for (const auto& [text, looks] : cases) EXPECT_EQ(has_yaml_document_lines(text), looks) << text;
}

// Lines whose entries are keys holding blanks look like a document once
// another line shows a document's structure: an entry at the margin opened
// by another node, or a value over lines that an indicator opens. Until then
// they may be one, or prose (a docstring's fields, deeper, show nothing).
TEST(YamlLines, KeysHoldingBlanksLookLikeADocumentOnceAnotherLineShowsOne) {
    struct Case {
        std::string text;
        bool looks;
        bool may_be;
    };
    const Case cases[] = {
        {"my key: 1\nsummary: one", true, true},
        {"my key:\n  sub key: x\n  sub: y\nk: v", true, true},
        {"def send(msg, code):\n    msg: the text\n    code: the status", false, true},
        {"my key: |\n  lead \n  x", true, true},
        {"'my key': 1", true, true},
        {"Build failed: see below", false, true},
        {"Build failed: see below\n  in step two: compile\nNext step: link", false, true},
        {"my key: one\n  two", false, true},
        {"Build failed: see below\nthen it stopped", false, false},
    };
    for (const Case& c : cases) {
        YamlLineShape shape;
        for (std::size_t start = 0; start <= c.text.size();) {
            const std::size_t end = std::min(c.text.find('\n', start), c.text.size());
            shape.add(std::string_view(c.text).substr(start, end - start));
            start = end + 1;
        }
        EXPECT_EQ(shape.looks_like_yaml(), c.looks) << c.text;
        EXPECT_EQ(shape.may_be_yaml(), c.may_be) << c.text;
    }
}

}  // namespace
}  // namespace zantibrel
