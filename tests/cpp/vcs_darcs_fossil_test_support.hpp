#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/vcs_document/document.hpp"
#include "vcs_block_test_support.hpp"

// Names of their own, so that no other tool's test helpers of the same name
// meet these at link time.
namespace zantibrel::testing::darcs_fossil {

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

}  // namespace zantibrel::testing::darcs_fossil
