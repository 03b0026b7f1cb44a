#pragma once

#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

namespace zantibrel::vcs_p4::testing {

// One input of a p4 compactor and what it gives.
struct CompactorCase {
    const char* input;
    const char* expected;
};

template <class Compactor>
void expect_compacted(const char* name, Compactor compact, std::initializer_list<CompactorCase> cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(compact(c.input), c.expected) << name << " of " << ::testing::PrintToString(c.input);
    }
}

// The same with each input under an echoed command, which each compactor
// keeps once at the top of a result that is not empty.
template <class Compactor>
void expect_compacted_under_echo(const char* name, Compactor compact, std::initializer_list<CompactorCase> cases) {
    for (const auto& c : cases) {
        const std::string input = std::string("p4 cmd\n") + c.input;
        const std::string expected = *c.expected == '\0' ? "" : std::string("p4 cmd\n") + c.expected;
        EXPECT_EQ(compact(input), expected) << name << " of " << ::testing::PrintToString(input);
    }
}

}  // namespace zantibrel::vcs_p4::testing
