#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "plugins/vcs/shared/document/doc_line_renderers.hpp"
#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::testing {

// A parser's document written line by line in the hg notation, each line
// followed by a line feed and nothing trimmed; none when the parser
// recognised nothing.
inline std::optional<std::string> hg_rendering(const VcsCommandParser& parser, std::string_view text) {
    const std::optional<VcsDocument> doc = parser.parse(text);
    if (!doc) return std::nullopt;
    std::string out;
    for (const VcsDocLine& line : doc->lines) {
        render_hg_doc_line(line, out);
        out += '\n';
    }
    return out;
}

// One output of a command and what its parser makes of it.
struct HgParserRow {
    std::string_view text;
    std::optional<std::string_view> rendered;
};

inline void expect_hg_renderings(const VcsCommandParser& parser, std::initializer_list<HgParserRow> rows) {
    for (const HgParserRow& row : rows) {
        const std::optional<std::string> rendered = hg_rendering(parser, row.text);
        EXPECT_EQ(rendered, row.rendered ? std::optional<std::string>(*row.rendered) : std::nullopt)
            << "on: " << ::testing::PrintToString(std::string(row.text));
    }
}

}  // namespace zantibrel::testing
