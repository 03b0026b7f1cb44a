// android_gradle's line readers: task lines, the actionable-tasks summary and diagnostic details.

#include "plugins/android_gradle_plugin/parser.hpp"

#include <array>

#include "base/utils/regex.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/plugin_support/text_helpers.hpp"

namespace zantibrel {

namespace {

const Regex& actionable_count_regex() {
    static const Regex regex(unicode_pattern("(?P<count>\\d+)\\s+(?P<label>executed|up-to-date|from cache|skipped)"));
    return regex;
}

}  // namespace

std::vector<std::string_view> select_task_lines(const std::vector<std::string_view>& lines) {
    std::vector<std::string_view> tasks;
    for (const std::string_view line : lines) {
        if (trim_start_unicode_space(line).starts_with("> Task ")) tasks.push_back(line);
    }
    return tasks;
}

std::optional<ActionableSummary> parse_actionable_summary(std::string_view trimmed) {
    if (!contains(trimmed, " actionable tasks:")) return std::nullopt;
    const std::string_view counts = trimmed.substr(trimmed.find(':') + 1);
    ActionableSummary summary;
    for (const RegexMatch& match : actionable_count_regex().find_all(counts)) {
        const auto count = parse_unsigned_decimal(*match.groups[1]);
        if (!count) return std::nullopt;
        const std::string_view label = *match.groups[2];
        if (label == "executed") {
            summary.executed = *count;
        } else if (label == "up-to-date") {
            summary.up_to_date = *count;
        } else if (label == "from cache") {
            summary.from_cache = *count;
        } else {
            summary.skipped = *count;
        }
    }
    return summary;
}

bool is_diagnostic_detail(std::string_view trimmed) {
    static constexpr std::array<std::string_view, 16> kPrefixes = {
        "warning:",
        "e: ",
        "java.",
        "org.",
        "at ",
        "com.",
        "Error in ",
        "Signed APK:",
        "Zip aligning ",
        "Zip aligned APK:",
        "> A failure occurred while executing ",
        "Deprecated Gradle features",
        "You can use '--warning-mode",
        "Publishing build scan",
        "http://",
        "https://",
    };
    static constexpr std::array<std::string_view, 4> kLowerPhrases = {"expected", "unresolved reference",
                                                                      "type mismatch", "not found"};
    return starts_with_any(trimmed, kPrefixes) || contains(trimmed, "AssertionError") ||
           contains(trimmed, "AssertionFailedError") || contains_any_ignoring_ascii_case(trimmed, kLowerPhrases);
}

bool is_ci_gradle_signal(std::string_view trimmed) {
    static constexpr std::array<std::string_view, 16> kPrefixes = {
        "Run ./gradlew",
        "$ ./gradlew",
        "GitHub Actions runner ",
        "Current runner version:",
        "Running with gitlab-runner ",
        "Preparing the ",
        "Using Docker image ",
        "Azure Pipelines hosted agent ",
        "Bitrise step ",
        "::error",
        "ERROR: Job failed",
        "Error: Process completed with exit code",
        "There were failing tests.",
        "See the report at:",
        "Buildkite agent ",
        "CircleCI received job ",
    };
    static constexpr std::array<std::string_view, 4> kLowerPhrases = {"tests failed", "failed test",
                                                                      "connectedandroidtest", "test report"};
    const bool test_run = (trimmed.starts_with("Starting ") || trimmed.starts_with("Finished ")) &&
                          contains_ignoring_ascii_case(trimmed, " tests on ");
    return starts_with_any(trimmed, kPrefixes) || test_run || contains(trimmed, " FAILED") ||
           contains(trimmed, "FAILURE") || contains_any_ignoring_ascii_case(trimmed, kLowerPhrases);
}

}  // namespace zantibrel
