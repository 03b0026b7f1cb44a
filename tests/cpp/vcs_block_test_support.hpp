#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/vcs/shared/route_capability/route_capability_loader.hpp"
#include "plugins/vcs/shared/block_support/vcs_block_input.hpp"
#include "plugins/vcs/shared/document/document.hpp"

namespace zantibrel::testing {

// A parser that recognises the same lines in any text (none when given none).
class FixedParser final : public VcsCommandParser {
public:
    explicit FixedParser(std::vector<VcsDocLine> lines) : lines_(std::move(lines)) {}
    std::optional<VcsDocument> parse(std::string_view) const override { return to_doc_if_any(lines_); }

private:
    std::vector<VcsDocLine> lines_;
};

// A capability directory whose version-control capability lists every tool.
inline const std::filesystem::path kVcsToolRoutes =
    std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "route_capabilities" / "vcs_tools";

// Whether the forms that take only a text read no capability: they read
// through the build's own directory, which test builds leave unset.
inline bool text_forms_read_no_capability() { return !builtin_route_config_dir(); }

// The text with every line feed written as carriage return and line feed.
inline std::string with_crlf(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

// One text and a block test's answers: from the text alone, where no
// capability names a tool (so only body scans can say yes), and with the
// slice read through a capability that names every tool.
struct BlockRow {
    std::string_view text;
    bool without_capability;
    bool with_capability;
};

// Asks `test` (callable with a text and with a read slice) every row, in the
// row's line endings and again with CR LF line endings.
template <class Test>
void expect_block_answers(std::string_view name, Test test, std::initializer_list<BlockRow> rows) {
    for (const BlockRow& row : rows) {
        for (const std::string& text : {std::string(row.text), with_crlf(row.text)}) {
            EXPECT_EQ(test(read_vcs_block_input(text, std::nullopt)), row.without_capability)
                << name << " without capability on: " << ::testing::PrintToString(text);
            if (text_forms_read_no_capability()) {
                EXPECT_EQ(test(std::string_view(text)), row.without_capability)
                    << name << " from the text on: " << ::testing::PrintToString(text);
            }
            EXPECT_EQ(test(read_vcs_block_input(text, kVcsToolRoutes)), row.with_capability)
                << name << " with capability on: " << ::testing::PrintToString(text);
        }
    }
}

}  // namespace zantibrel::testing
