#pragma once

#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

namespace zantibrel::vcs_p4::testing {

// The output of `p4 info` that the info parser and the other-family entry
// both read: every kept, dropped and shortened kind of field.
inline constexpr const char* kP4InfoBody =
    "User name: ann\n"
    "Client name: ann-ws\n"
    "Client host: build7\n"
    "Client root: /home/ann/ws\n"
    "Current directory: /home/ann/ws/src\n"
    "Client address: 10.0.0.7:51234\n"
    "Server address: 1666\n"
    "Server root: /p4root\n"
    "Server date: 2024/01/15 10:30:45 -0800 PST\n"
    "Server uptime: 12:00:00\n"
    "Server version: P4D/2023.1\n"
    "Server license: none\n"
    "Case Handling: sensitive\n";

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
