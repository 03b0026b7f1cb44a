// go test event summary: packages and tests gathered from the events and written as a per-package report.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/plugin_interface/plugin_context.hpp"
#include "plugins/ndjson_plugin/types.hpp"

namespace zantibrel {

// Packages and their tests from the events, in order: each distinct test
// counted once, under the status of its last result; a test that printed
// output and never got a result counts as failed where its package failed
// or its output reports an error, and otherwise keeps its output uncounted.
GoTestPackages aggregate_go_test_events(std::span<const GoTestEvent> events, bool capture_test_output);

void record_test_result(PackageSummary& package, const std::string& test, GoTestStatus status,
                        std::optional<double> elapsed);
void append_test_output(PackageSummary& package, const std::string& test, const std::string& output);

// The report of the `lines_read` lines it stands for (counted in its first
// line where there are any): a "PKG:" line per package with its time, its failed and slow tests,
// the tests without a result that printed and, where it failed, what it
// printed outside its tests; then the slice's totals; lines joined with line
// feeds, none after the last. A count of no failures stands only where the
// packages' own results came and none failed.
std::string render_go_test_summary(const GoTestPackages& packages, std::size_t lines_read, const PluginContext& context,
                                   std::size_t max_output_lines_per_test, bool capture_test_output);

}  // namespace zantibrel
