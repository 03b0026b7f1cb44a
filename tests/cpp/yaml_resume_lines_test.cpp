#include "base/yaml/yaml_resume_lines.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/yaml/yaml_tree.hpp"

namespace zantibrel {
namespace {

YamlResumeLines resume_lines_of(const std::string& text, std::size_t node_line = 0, std::size_t first_lines = 1) {
    YamlResumeLines found;
    found.node_line = node_line;
    found.first_lines = first_lines;
    static_cast<void>(read_yaml_tree(text, &found));
    return found;
}

TEST(YamlResumeLines, AReadingBeginsAgainAtAMemberOrADocumentItLeftBehind) {
    struct Case {
        std::string text;
        std::vector<std::size_t> lines;
    };
    const Case cases[] = {
        // The members of the collection the first line opens.
        {"k:\n  a: 1\n  b: 2\n\n  c: 3\n", {1, 2, 4}},
        {"- a: 1\n  b: 2\n  c: 3\n", {1, 2}},
        // An item whose node stands on the line after its "-" opens on that line.
        {"k:\n  - a\n  -\n    b\n  - c\n", {1, 4}},
        // Deeper members are the members' own.
        {"k:\n  a:\n    x: 1\n  b: 2\n", {1, 3}},
        // No member past an anchor: an alias after it names a node before it.
        {"k:\n  a: &x 1\n  b: *x\n  c: 3\n", {1}},
        // A flow collection is read whole.
        {"k: {a: 1,\n  b: 2}\nj: 3\n", {2}},
        // Documents after the first, where no directive stands before them.
        {"a: 1\n---\nb: 2\n---\nc: 3\n", {1, 3}},
        {"a: 1\n...\n%YAML 1.2\n---\nb: 2\n", {}},
        // A first document that is a lone scalar holds no data to begin at.
        {"text\n---\nb: 2\n", {}},
        // Nothing where the first document opens past the first line.
        {"%YAML 1.2\n---\na: 1\nb: 2\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(resume_lines_of(c.text).lines, c.lines) << c.text;
}

TEST(YamlResumeLines, TheLinesThatOpenTheTextAreReadAgainAndNotBegunAt) {
    // A comment before the node's line, and a block scalar the node opens.
    EXPECT_EQ(resume_lines_of("# note\nk:\n  a: 1\n  b: 2\n", 1, 2).lines, (std::vector<std::size_t>{2, 3}));
    EXPECT_EQ(resume_lines_of("k: |\n  a: 1\nj: 2\n", 0, 2).lines, (std::vector<std::size_t>{2}));
}

TEST(YamlResumeLines, APlainScalarOverLinesAndWhereTheReaderRefused) {
    const YamlResumeLines plain = resume_lines_of("k: a\n  b\n\n  c\n");
    EXPECT_EQ(plain.plain_scalar_line, std::optional<std::size_t>(0));
    EXPECT_EQ(plain.next_node_line, std::nullopt);
    const YamlResumeLines ended = resume_lines_of("k: a\n  b\nj: c\n");
    EXPECT_EQ(ended.plain_scalar_line, std::optional<std::size_t>(2));
    // A quoted scalar is no plain one; a quoted value ends its plain key's lines.
    EXPECT_EQ(resume_lines_of("- 'a\n  b'\n").plain_scalar_line, std::nullopt);
    EXPECT_EQ(resume_lines_of("k: 'a\n  b'\n").next_node_line, std::optional<std::size_t>(0));
    EXPECT_EQ(resume_lines_of("k: a\n  b: c\nd: e\n").refused_at, std::optional<std::size_t>(1));
    EXPECT_EQ(resume_lines_of("k: a\n").refused_at, std::nullopt);
}

}  // namespace
}  // namespace zantibrel
