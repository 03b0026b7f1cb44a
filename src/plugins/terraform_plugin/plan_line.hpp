// The line that counts a plan's actions: "Plan: 1 to add, 2 to change, 3 to destroy."
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zantibrel {

// The plan's counts as the compact line "PLAN: +1 ~2 -3", for a line that
// opens with terraform's count of a plan after its indentation (its line
// ending removed); none for any other line: where another text opens the
// line ("INFO Plan: ..."), it is that text's.
std::optional<std::string> plan_counts_line(std::string_view line);

}  // namespace zantibrel
