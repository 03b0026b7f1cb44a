// Where a level keyword on a line of build output stands as a diagnostic's level.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "base/utils/ansi.hpp"

namespace zantibrel::gcc_log {

// Whether the text before a level keyword on its line lets it stand as a
// diagnostic's level: nothing but blanks, or the ": " that ends a location or
// a program's name ("a.c:3:5: error:", "collect2: error:"), colour codes
// aside. Inside a phrase ("PHP Parse error:", jq's "parse error:") the
// keyword is another tool's word.
// Colour codes are stripped once: an escape byte that opens no sequence the
// stripping knows stays, and the text is read as it is then. Asked at each
// keyword of a line in turn, a long line costs what its length costs.
class LevelOpenings {
public:
    explicit LevelOpenings(std::string_view line);

    // Whether the keyword at `at` opens a level; `at` grows from call to call.
    bool at(std::size_t at);

private:
    std::string_view line_;
    std::size_t first_escape_;
    std::size_t blank_lead_;
    std::optional<EscapeStrippedPrefixes> stripped_;
    std::size_t stripped_blank_lead_ = 0;
};

}  // namespace zantibrel::gcc_log
