#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "plugins/pytest_plugin/types.hpp"

namespace zantibrel {

// The status and test id of a verbose result line ("tests/a.py::t PASSED")
// or of a parallel worker's result line ("[gw1] [ 25%] PASSED tests/a.py::t").
std::optional<TestResult> parse_test_result(std::string_view trimmed_line);

// The count and kind pairs of a summary line ("2 failed, 3 passed in 1.1s"),
// kinds lower-cased; a count that does not read as a number is 0.
std::vector<SummaryCount> parse_summary_counts(std::string_view line);

}  // namespace zantibrel
