// pytest line readers: result lines, worker lines, summary counts and failure headers.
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

// The test a failure section's header names ("____ test_a ____",
// "____ ERROR at setup of test_b ____"); none for any other line.
std::optional<std::string_view> failure_header_name(std::string_view trimmed_line);

// Whether the line gives a place in a Python file as pytest's tracebacks
// and warnings do ("tests/test_a.py:12: in test_a", "a.py:3: AssertionError").
bool is_source_location_line(std::string_view trimmed_line);

// What such a line says after its place: the frame's function ("in
// test_a"), the exception that ended the traceback ("AssertionError"), or
// nothing between two frames; none for a line that gives no place.
std::optional<std::string_view> source_location_tail(std::string_view trimmed_line);

// The name a section rule of '=' signs stands around ("FAILURES" of
// "==== FAILURES ====", the counts of the closing summary); none for any
// other line, a bare rule of '=' signs or a line that only opens with them.
std::optional<std::string_view> section_rule_name(std::string_view trimmed_line);

// Whether the text (a trimmed line, or a rule's name) is the closing summary
// of a run: its counts and kinds, then " in " and the time.
bool is_run_summary(std::string_view text);

// Whether the trimmed line is a progress line: an optional test file, its
// tests' status letters and an optional percentage.
bool is_progress_line(std::string_view trimmed_line);

// Whether the trimmed line opens with a test id ("tests/a.py::test_x ..."),
// its file named with its extension.
bool is_test_id_line(std::string_view trimmed_line);

}  // namespace zantibrel
