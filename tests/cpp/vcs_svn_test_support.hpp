#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::vcs_svn::testing {

// A document line as "Kind:field|field", so a table states the kind of every
// line and a failure prints readably: "StatusPath:M|src/a.c",
// "StatusPath:|notes.txt" (no status), "StatusWord:lock(alice)|src/a.c",
// "Text:r42", "LeftOut:svn progress|Updating '.':;" (each line left out and
// a ";").
inline std::string describe(const VcsDocLine& line) {
    return std::visit(
        [](const auto& kind) -> std::string {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, VcsDocLine::StatusPath>) {
                return "StatusPath:" + kind.status + "|" + kind.path;
            } else if constexpr (std::is_same_v<Kind, VcsDocLine::StatusWord>) {
                return "StatusWord:" + kind.word + "|" + kind.path;
            } else if constexpr (std::is_same_v<Kind, VcsDocLine::Text>) {
                return "Text:" + kind.text;
            } else if constexpr (std::is_same_v<Kind, VcsDocLine::Message>) {
                return "Message:" + kind.text;
            } else if constexpr (std::is_same_v<Kind, VcsDocLine::DiffLine>) {
                return "DiffLine:" + kind.text;
            } else if constexpr (std::is_same_v<Kind, VcsDocLine::Raw>) {
                return "Raw:" + kind.text;
            } else if constexpr (std::is_same_v<Kind, VcsDocLine::Stat>) {
                return "Stat:" + kind.text;
            } else if constexpr (std::is_same_v<Kind, VcsDocLine::LeftOut>) {
                std::string described = "LeftOut:" + std::string(kind.kind) + "|";
                for (const std::string& line : kind.lines) described.append(line).append(";");
                return described;
            } else {
                return "Other";
            }
        },
        line.kind);
}

// The described lines of a parse; none when the parser recognised nothing.
inline std::optional<std::vector<std::string>> describe(const std::optional<VcsDocument>& doc) {
    if (!doc) return std::nullopt;
    std::vector<std::string> lines;
    for (const VcsDocLine& line : doc->lines) lines.push_back(describe(line));
    return lines;
}

// One input and the described lines a parser makes of it; none stands for
// "no document".
struct ParseRow {
    std::string_view input;
    std::optional<std::vector<std::string>> lines;
};

inline void expect_parses(const VcsCommandParser& parser, const std::vector<ParseRow>& rows) {
    for (const ParseRow& row : rows) {
        EXPECT_EQ(describe(parser.parse(row.input)), row.lines) << ::testing::PrintToString(row.input);
    }
}

}  // namespace zantibrel::vcs_svn::testing
