#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "plugins/vcs/shared/document/doc_line_renderers.hpp"
#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel {

// A document line in a failure message: its kind's position and git's
// rendering of it.
inline void PrintTo(const VcsDocLine& line, std::ostream* out) {
    std::string rendered;
    render_git_doc_line(line, rendered);
    *out << "#" << line.kind.index() << " " << ::testing::PrintToString(rendered);
}

namespace vcs_git::test {

using Lines = std::vector<VcsDocLine>;

inline VcsDocLine raw(std::string text) { return VcsDocLine::Raw{std::move(text)}; }
inline VcsDocLine status_path(std::string letter, std::string path) {
    return VcsDocLine::StatusPath{std::move(letter), std::move(path)};
}
inline VcsDocLine status_word(std::string word, std::string path) {
    return VcsDocLine::StatusWord{std::move(word), std::move(path)};
}
inline VcsDocLine branch_name(std::string name) { return VcsDocLine::Branch{std::move(name)}; }
inline VcsDocLine text_doc(std::string text) { return VcsDocLine::Text{std::move(text)}; }
// A run of `lines` of `kind` left out where it stood.
inline VcsDocLine left_out(std::string_view kind, std::vector<std::string> lines) {
    return VcsDocLine::LeftOut{kind, std::move(lines)};
}

// The lines as a failure message shows them: each kind's position and git's
// rendering of it, one a line.
inline std::string described(const Lines& lines) {
    std::string text;
    for (const VcsDocLine& line : lines) {
        text += "#" + std::to_string(line.kind.index()) + " ";
        render_git_doc_line(line, text);
        text += '\n';
    }
    return text;
}

// A parser's lines of the input; none when it returned no document.
inline Lines parsed_lines(const VcsCommandParser& parser, const std::string& input) {
    const std::optional<VcsDocument> doc = parser.parse(input);
    return doc ? doc->lines : Lines{};
}

// One row of a parser's table: what it is, the output read, the lines made.
struct ParseCase {
    std::string name;
    std::string input;
    Lines expected;
};

// Every row of a parser's table.
inline void expect_parses(const VcsCommandParser& parser, std::initializer_list<ParseCase> cases) {
    for (const ParseCase& c : cases) {
        const Lines lines = parsed_lines(parser, c.input);
        EXPECT_EQ(lines, c.expected) << c.name << "\n" << described(lines) << "expected\n" << described(c.expected);
    }
}

}  // namespace vcs_git::test
}  // namespace zantibrel
