#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/vcs/shared/document/document.hpp"
#include "vcs_block_test_support.hpp"

// Names of their own, so that no other tool's test helpers of the same name
// meet these at link time.
namespace zantibrel::testing::darcs_fossil {

// The shared block test helpers both tools' tests use, so that one
// `using namespace` brings in all they need.
using testing::FixedParser;
using testing::with_crlf;

// The slice with its echoed command read through a capability that names
// every tool, and through none.
inline VcsBlockInput with_capability(std::string_view text) { return read_vcs_block_input(text, kVcsToolRoutes); }
inline VcsBlockInput without_capability(std::string_view text) { return read_vcs_block_input(text, std::nullopt); }

// An input and what a compaction or a rendered parser makes of it.
struct CompactRow {
    std::string input;
    std::string compacted;
};

// Every row through `compact`, with LF and with CR LF line endings alike.
template <class Compact>
void expect_compacted(Compact compact, const std::vector<CompactRow>& rows) {
    for (const CompactRow& row : rows) {
        EXPECT_EQ(compact(row.input), row.compacted) << row.input;
        EXPECT_EQ(compact(with_crlf(row.input)), row.compacted) << "CR LF: " << row.input;
    }
}

// A tool's `process_parser`: a parser's document written as that tool writes it.
using ProcessParser = std::string (*)(const VcsCommandParser& parser, std::string_view text);

// Every row rendered through the tool's `process_parser`.
inline void expect_rendered(ProcessParser process, const VcsCommandParser& parser,
                            const std::vector<CompactRow>& rows) {
    expect_compacted([&](std::string_view text) { return process(parser, text); }, rows);
}

}  // namespace zantibrel::testing::darcs_fossil
