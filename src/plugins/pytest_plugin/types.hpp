// The pytest plugin's records: a test's result, a summary count, and the counters of a run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zantibrel {

enum class TestStatus : std::uint8_t { Passed, Failed, Skipped, Error, Xfail, Xpass, Rerun };

struct TestResult {
    TestStatus status = TestStatus::Passed;
    std::string_view test_id;  // inside the line read
};

struct SummaryCount {
    std::uint64_t count = 0;
    std::string kind;  // lower-cased
};

// The seven counters of a run; sums saturate.
struct PytestCounts {
    std::uint64_t passed = 0;
    std::uint64_t failed = 0;
    std::uint64_t skipped = 0;
    std::uint64_t errors = 0;
    std::uint64_t xfail = 0;
    std::uint64_t xpass = 0;
    std::uint64_t reruns = 0;

    std::uint64_t& of(TestStatus status);
    // The counter a summary kind adds to; none for warnings and unknown kinds.
    std::uint64_t* of_kind(std::string_view kind);
    bool results_all_zero() const {
        return passed == 0 && failed == 0 && skipped == 0 && errors == 0 && xfail == 0 && xpass == 0;
    }
    bool all_zero() const { return results_all_zero() && reruns == 0; }
};

}  // namespace zantibrel
