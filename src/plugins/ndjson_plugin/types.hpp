// The NDJSON plugin's settings and the go test event, test and package records its summary is built from.
#pragma once

#include <cstddef>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zantibrel {

struct NdjsonConfig {
    // How many captured output lines of a failed test the summary shows.
    std::size_t max_output_lines_per_test = 10;
    // Go test event streams become a per-package summary.
    bool summarize_go_test_events = true;
    // "output" events are kept with their test and shown under failed tests:
    // what a failed test printed is why it failed, so this is on unless
    // configured off.
    bool capture_test_output = true;
};

// One event of "go test -json"; an optional key missing or null is absent.
struct GoTestEvent {
    std::optional<std::string> time;
    std::string action;
    std::optional<std::string> package;
    std::optional<std::string> test;
    std::optional<std::string> output;
    std::optional<double> elapsed;
    // A build's event ("build-output", "build-fail") names the build it
    // belongs to by its import path, a package's event none.
    std::optional<std::string> import_path;
    // A package's failure caused by a build names the build that failed.
    std::optional<std::string> failed_build;
};

// The order is the index into a package's counts.
enum class GoTestStatus { Pass, Fail, Skip };

struct TestSummary {
    std::optional<double> elapsed;  // of the last result event
    std::string name;
    std::vector<std::string> output;
    GoTestStatus status = GoTestStatus::Pass;
};

struct PackageSummary {
    std::string name;
    // In byte order of the test names.
    std::map<std::string, TestSummary> tests;
    // Output of tests that have no result yet: the runner prints a test's
    // output before its result.
    std::map<std::string, std::vector<std::string>> pending_output;
    // What the package printed outside its tests (a TestMain's own lines,
    // the runner's verdict line with its time): a failure's reason where no
    // test failed.
    std::vector<std::string> output;
    // The elapsed time of the package's own result.
    std::optional<double> elapsed;
    // The time the runner's verdict line states, as it wrote it: "0.003s",
    // or "(cached)" where the result was not run again.
    std::string written_time;
    // Tests whose current status is Pass, Fail, Skip, in that order.
    std::array<std::uint64_t, 3> counts{};
    // The build that failed the package, as its failure names it.
    std::string failed_build;
    // The package's own result (an event without a test) was "fail".
    bool failed = false;
    // The package's own result came (a pass, a failure, or a skip where it
    // holds no test): the events show how its run ended.
    bool finished = false;
};

// In byte order of the package names.
using GoTestPackages = std::map<std::string, PackageSummary>;

}  // namespace zantibrel
