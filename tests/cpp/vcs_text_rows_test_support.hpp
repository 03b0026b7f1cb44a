#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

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

}  // namespace zantibrel::testing
