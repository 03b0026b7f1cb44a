#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "plugins/vcs/shared/document/document.hpp"
#include "sample_files.hpp"
#include "vcs_block_test_support.hpp"

namespace zantibrel::testing {

// One input text and what a text operation makes of it.
struct TextRow {
    std::string_view input;
    std::string_view expected;
};

// Checks `operation` on every row, and again on the row's input with CR LF
// line endings where `also_crlf` says the result must not change.
template <class Operation>
void expect_text_rows(std::string_view name, Operation operation, std::initializer_list<TextRow> rows,
                      bool also_crlf = true) {
    for (const TextRow& row : rows) {
        EXPECT_EQ(operation(row.input), row.expected) << name << " on: " << ::testing::PrintToString(row.input);
        if (also_crlf) {
            const std::string crlf = with_crlf(row.input);
            EXPECT_EQ(operation(std::string_view(crlf)), row.expected)
                << name << " on: " << ::testing::PrintToString(crlf);
        }
    }
}

// The slice with its echoed command read through a capability that names
// every tool, and through none.
inline VcsBlockInput with_routes(std::string_view text) { return read_vcs_block_input(text, kVcsToolRoutes); }
inline VcsBlockInput without_routes(std::string_view text) { return read_vcs_block_input(text, std::nullopt); }

// A file of real tool output, named below tests/fixtures/real.
inline std::string real_sample(std::string_view name) {
    return read_file(std::filesystem::path(ZANTIBREL_FIXTURES_DIR) / "real" / name);
}

// A text operation that writes `Parser`'s document with a tool's
// `process_parser`.
template <class Parser, class Process>
auto rendered_by(Process process) {
    return [process](std::string_view text) { return process(Parser{}, text); };
}

// A parser whose one line writes nothing but white space.
class BlankRenderingParser final : public VcsCommandParser {
public:
    std::optional<VcsDocument> parse(std::string_view) const override { return VcsDocument{{VcsDocLine::Raw{" \t "}}}; }
};

}  // namespace zantibrel::testing
