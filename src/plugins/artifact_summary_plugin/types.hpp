// artifact_summary's records: a JUnit report, its cases that did not pass, and SARIF findings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zantibrel {

enum class JunitStatus : std::uint8_t { none, failure, error, skipped };

// A test case: the report lists those that did not pass, once for each
// failure or error they hold, and the slowest of all.
struct JunitCase {
    std::string suite;
    std::string name;
    std::string classname;
    std::string message;
    double time = 0.0;
    JunitStatus status = JunitStatus::none;
};

// Each count and the time is the sum of the attributes of the outermost
// elements that state it (a <testsuites> root states the run's own; a nested
// suite counts its tests again); a count no element states is that of the
// elements it counts.
struct JunitReport {
    std::vector<JunitCase> cases;
    // The case that took longest, whatever its result.
    std::optional<JunitCase> slowest;
    // The build properties kept, each distinct pair once, in the order they
    // were first stated; and the property elements left out.
    std::vector<std::pair<std::string, std::string>> props;
    std::uint64_t props_left_out = 0;
    // The output the tests printed (system-out and system-err elements), left out.
    std::uint64_t outputs_left_out = 0;
    std::uint64_t suites = 0;
    std::uint64_t tests = 0;
    std::uint64_t failures = 0;
    std::uint64_t errors = 0;
    std::uint64_t skipped = 0;
    double time = 0.0;
    // Where the last document's root element closed: the text after it is
    // none of the report's.
    std::size_t text_end = 0;
    // The lines of text standing where the report holds only elements
    // (between suites and cases, in a case before its result): none of the
    // report's, another tool's lines, as written and in their order.
    std::vector<std::string> other_lines;
};

struct SarifResult {
    std::optional<std::uint64_t> line;
    std::string level;
    std::string rule;
    std::string uri = "?";  // no location
    std::string message;
};

struct SarifSummary {
    std::vector<std::string> tools;
    std::vector<SarifResult> results;
    std::uint64_t runs = 0;
    std::uint64_t total = 0;
    std::uint64_t error = 0;
    std::uint64_t warning = 0;
    std::uint64_t note = 0;
    std::uint64_t none = 0;
};

}  // namespace zantibrel
