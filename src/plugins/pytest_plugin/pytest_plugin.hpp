// The pytest plugin (`PytestTool`): a test run compacted to its failures and counts.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "plugins/infra_tools_common/infra_tool_plugin.hpp"

namespace zantibrel {

std::string compact_pytest(std::string_view text, const PluginContext& context);

// Whether the report reads the trimmed line as pytest's own: a result, a
// failure or its detail, a worker, JUnit or coverage line, a section rule or
// the run's summary.
bool pytest_owns_line(std::string_view trimmed_line);

// Whether the trimmed line is one of a failure's details: its failing line,
// an error line, an assertion's or a failed import's exception.
bool is_pytest_failure_detail(std::string_view trimmed_line);

// A pytest console run becomes a short report: its first line (or the
// command line the text opens with), one line of result counts, then,
// where they stood, its failures and the lines naming them, the "collected"
// line and what it said about parallel workers, JUnit XML and coverage; the
// lines it leaves out are counted where they stood. A run ends with its
// closing summary, and the lines after it are read as a report of their
// own: another tool's lines before, among and after a run's own come back
// as written, where they stood. Restoring only expands the placeholders of
// test ids.
struct PytestTool {
    static constexpr std::string_view NAME = "pytest";
    static constexpr std::uint8_t PRIORITY = 97;
    static constexpr std::array<std::string_view, 5> KEYWORDS = {"pytest", "test session starts", "collected ",
                                                                 "short test summary info", "::test_"};
    static constexpr std::array<std::string_view, 2> LINE_OPENING_KEYWORDS = {"pytest", "collected "};
    static std::string compact(std::string_view text, const PluginContext& context) {
        return compact_pytest(text, context);
    }
    static bool owns_line(std::string_view trimmed_line) { return pytest_owns_line(trimmed_line); }
};
using PytestPlugin = InfraToolPluginOf<PytestTool>;

// The test id with the file before its first "::" as a path placeholder.
std::string compact_test_id(std::string_view test_id, const PluginContext& context);

}  // namespace zantibrel
