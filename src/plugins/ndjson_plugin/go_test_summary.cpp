// go test event summary: events gathered per package and test, unfinished tests failed, the report written.
#include "plugins/ndjson_plugin/go_test_summary.hpp"

#include <algorithm>
#include <iterator>
#include <vector>

#include <fmt/format.h>

#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/utils/error_words.hpp"

namespace zantibrel {

namespace {

constexpr double kSlowPassSeconds = 1.0;

std::optional<GoTestStatus> result_status(std::string_view action) {
    if (action == "pass") return GoTestStatus::Pass;
    if (action == "fail") return GoTestStatus::Fail;
    if (action == "skip") return GoTestStatus::Skip;
    return std::nullopt;
}

std::uint64_t& count_of(PackageSummary& package, GoTestStatus status) {
    return package.counts[static_cast<std::size_t>(status)];
}

std::uint64_t count_of(const PackageSummary& package, GoTestStatus status) {
    return package.counts[static_cast<std::size_t>(status)];
}

std::string seconds(double elapsed) { return fmt::format(" ({:.2f}s)", elapsed); }

// What a test printed, under its line: why it failed, or why it was skipped.
void render_test_output(std::vector<std::string>& lines, const std::vector<std::string>& output, std::size_t limit) {
    const std::size_t shown = std::min(limit, output.size());
    for (std::size_t i = 0; i < shown; ++i) lines.push_back("    " + std::string(trim_unicode_space(output[i])));
    if (output.size() > shown) {
        lines.push_back("    ... " + std::to_string(output.size() - shown) + " more lines truncated ...");
    }
}

void render_tests(std::vector<std::string>& lines, const PackageSummary& package, std::size_t limit,
                  bool capture_test_output) {
    for (const auto& [name, test] : package.tests) {
        if (test.status == GoTestStatus::Pass && test.elapsed && *test.elapsed > kSlowPassSeconds) {
            lines.push_back("  ✓ " + name + seconds(*test.elapsed));
        } else if (test.status == GoTestStatus::Fail) {
            lines.push_back("  ✗ " + name + (test.elapsed ? seconds(*test.elapsed) : std::string()));
            if (capture_test_output) render_test_output(lines, test.output, limit);
        } else if (test.status == GoTestStatus::Skip && capture_test_output && !test.output.empty()) {
            // A skip's reason is what it printed; a skip that printed nothing is its count.
            lines.push_back("  ↷ " + name + (test.elapsed ? seconds(*test.elapsed) : std::string()));
            render_test_output(lines, test.output, limit);
        }
    }
    // A test that printed and has no result among the events: a blank line
    // or another voice may have cut the stream before it. What it printed
    // (why it failed, where it did) stands, under no count.
    for (const auto& [name, output] : package.pending_output) {
        lines.push_back("  ? " + name + " (no result in this block)");
        render_test_output(lines, output, limit);
    }
}

// The count of failures stands where it says something the events show: a
// failure, or none where the runs' own results came and none failed.
// Events cut from the rest of their run do not show that nothing failed.
std::string counts_text(std::size_t tests, std::uint64_t passed, std::uint64_t failed, std::uint64_t skipped,
                        bool ended_well) {
    std::string text = std::to_string(tests) + " tests, " + std::to_string(passed) + " passed, ";
    if (failed > 0 || ended_well) text += std::to_string(failed) + " failed, ";
    return text + std::to_string(skipped) + " skipped";
}

// A test that printed output but has no result when the stream ends did not
// finish: a panic ends the run before the runner writes the test's result.
// Where its package failed, or what it printed reports an error, it is
// counted and shown as failed, its output with it.
void fail_unfinished_tests(PackageSummary& package) {
    std::vector<std::string> unfinished;
    for (const auto& [test, output] : package.pending_output) {
        if (package.failed ||
            std::any_of(output.begin(), output.end(), [](const std::string& line) { return holds_error_word(line); })) {
            unfinished.push_back(test);
        }
    }
    for (const std::string& test : unfinished) record_test_result(package, test, GoTestStatus::Fail, std::nullopt);
}

// The time field of the runner's verdict line for this package
// ("ok  \tpkg\t0.003s", "FAIL\tpkg\t(cached)"), as written; none for any
// other line.
std::optional<std::string_view> verdict_time(std::string_view output, std::string_view package) {
    const std::string_view line = trim_unicode_space(output);
    const std::size_t verdict_end = line.find('\t');
    if (verdict_end == std::string_view::npos) return std::nullopt;
    const std::string_view verdict = trim_unicode_space(line.substr(0, verdict_end));
    const std::string_view rest = line.substr(verdict_end + 1);
    if ((verdict != "ok" && verdict != "FAIL") || !rest.starts_with(package) ||
        !rest.substr(package.size()).starts_with('\t')) {
        return std::nullopt;
    }
    const std::string_view time = rest.substr(package.size() + 1);
    return trim_unicode_space(time.substr(0, time.find('\t')));
}

// An event of the package itself: its own result and time, or a line it
// printed outside its tests.
void read_package_event(PackageSummary& package, const GoTestEvent& event, bool capture_test_output) {
    if (result_status(event.action)) {
        package.finished = true;
        package.failed = package.failed || event.action == "fail";
        package.elapsed = event.elapsed;
        if (event.failed_build) package.failed_build = *event.failed_build;
    } else if (event.action == "output" && event.output) {
        if (const auto time = verdict_time(*event.output, package.name)) package.written_time = *time;
        if (capture_test_output) package.output.push_back(*event.output);
    }
}

// A build's events, which go writes apart from its packages' under the
// build's import path: what the build printed, and whether it failed.
struct BuildSummary {
    std::string import_path;
    std::vector<std::string> output;
    bool failed = false;
};

void read_build_event(std::vector<BuildSummary>& builds, const GoTestEvent& event, bool capture_test_output) {
    auto build = std::ranges::find(builds, *event.import_path, &BuildSummary::import_path);
    if (build == builds.end()) build = builds.insert(builds.end(), BuildSummary{*event.import_path, {}, false});
    if (event.action == "build-output" && capture_test_output && event.output) build->output.push_back(*event.output);
    build->failed = build->failed || event.action == "build-fail";
}

// Each build stands with the package it failed: the first whose failure
// names it, else the package it builds (its import path's first word), a
// failed package where the build failed. What the build printed is why,
// before what the package printed.
void attach_builds(GoTestPackages& packages, std::vector<BuildSummary>& builds) {
    for (BuildSummary& build : builds) {
        auto failed =
            std::ranges::find(packages, build.import_path, [](const auto& entry) { return entry.second.failed_build; });
        if (failed == packages.end()) {
            const std::string name(text_before_space(build.import_path));
            failed = packages.try_emplace(name).first;
            failed->second.name = name;
            failed->second.failed = failed->second.failed || build.failed;
            failed->second.finished = failed->second.finished || build.failed;
        }
        std::vector<std::string>& output = failed->second.output;
        output.insert(output.begin(), std::make_move_iterator(build.output.begin()),
                      std::make_move_iterator(build.output.end()));
    }
}

// The lines the report stands for are left out as written: it says how many.
std::string omitted_note(std::size_t lines_read) {
    return lines_read == 0 ? std::string() : " (" + std::to_string(lines_read) + " lines omitted, reported below)";
}

// A package's time as the runner's verdict line wrote it ("0.003s",
// "(cached)"), else its result's elapsed seconds, never rounded away.
std::string package_seconds(const PackageSummary& package) {
    if (package.written_time.starts_with('(')) return " " + package.written_time;
    if (!package.written_time.empty()) return " (" + package.written_time + ")";
    return package.elapsed ? fmt::format(" ({}s)", *package.elapsed) : std::string();
}

// What a package printed outside its tests stands under it where it failed
// or what it printed reports an error: why it failed, where no test did.
void render_package_output(std::vector<std::string>& lines, const PackageSummary& package, std::size_t limit) {
    const bool reports_error = std::any_of(package.output.begin(), package.output.end(),
                                           [](const std::string& line) { return holds_error_word(line); });
    if (package.failed || reports_error) render_test_output(lines, package.output, limit);
}

}  // namespace

void record_test_result(PackageSummary& package, const std::string& test, GoTestStatus status,
                        std::optional<double> elapsed) {
    auto [found, added] = package.tests.try_emplace(test);
    TestSummary& summary = found->second;
    if (added) {
        summary = TestSummary{elapsed, test, {}, status};
        if (auto pending = package.pending_output.extract(test)) summary.output = std::move(pending.mapped());
        ++count_of(package, status);
        return;
    }
    if (summary.status != status) {
        std::uint64_t& old_count = count_of(package, summary.status);
        if (old_count > 0) --old_count;
        ++count_of(package, status);
        summary.status = status;
    }
    summary.elapsed = elapsed;
}

void append_test_output(PackageSummary& package, const std::string& test, const std::string& output) {
    const auto found = package.tests.find(test);
    if (found != package.tests.end()) {
        found->second.output.push_back(output);
    } else {
        package.pending_output[test].push_back(output);
    }
}

GoTestPackages aggregate_go_test_events(std::span<const GoTestEvent> events, bool capture_test_output) {
    GoTestPackages packages;
    std::vector<BuildSummary> builds;
    for (const GoTestEvent& event : events) {
        if (event.import_path && !event.package) {
            read_build_event(builds, event, capture_test_output);
            continue;
        }
        const std::string name = event.package.value_or("unknown");
        auto [found, added] = packages.try_emplace(name);
        PackageSummary& package = found->second;
        if (added) package.name = name;
        if (!event.test) {
            read_package_event(package, event, capture_test_output);
            continue;
        }
        if (auto status = result_status(event.action)) {
            record_test_result(package, *event.test, *status, event.elapsed);
        } else if (event.action == "output" && capture_test_output && event.output) {
            append_test_output(package, *event.test, *event.output);
        }
    }
    attach_builds(packages, builds);
    for (auto& [name, package] : packages) fail_unfinished_tests(package);
    return packages;
}

std::string render_go_test_summary(const GoTestPackages& packages, std::size_t lines_read, const PluginContext& context,
                                   std::size_t max_output_lines_per_test, bool capture_test_output) {
    std::vector<std::string> lines = {"go test -json" + omitted_note(lines_read)};
    std::size_t tests = 0;
    std::uint64_t passed = 0;
    std::uint64_t failed = 0;
    std::uint64_t skipped = 0;
    std::size_t failed_packages = 0;
    bool ended_well = true;
    for (const auto& [name, package] : packages) {
        const std::uint64_t package_passed = count_of(package, GoTestStatus::Pass);
        const std::uint64_t package_failed = count_of(package, GoTestStatus::Fail);
        const std::uint64_t package_skipped = count_of(package, GoTestStatus::Skip);
        // A package is failed where its own result says so, as go counts it:
        // failed by its tests, or with none failing here (a build error, a
        // TestMain's exit, failures among events cut from these).
        const bool package_ended_well = package.finished && !package.failed;
        lines.push_back(
            "PKG: " + context.tokenize_path(name) + (package.failed ? " | FAIL | " : " | ") +
            counts_text(package.tests.size(), package_passed, package_failed, package_skipped, package_ended_well) +
            package_seconds(package));
        if (package.failed) ++failed_packages;
        render_tests(lines, package, max_output_lines_per_test, capture_test_output);
        render_package_output(lines, package, max_output_lines_per_test);
        tests += package.tests.size();
        passed += package_passed;
        failed += package_failed;
        skipped += package_skipped;
        ended_well = ended_well && package_ended_well;
    }
    // The events are this slice's: a stream cut by another voice's lines gives
    // a report for each part, and its totals say so.
    const std::string failed_note =
        failed_packages == 0 ? std::string() : " (" + std::to_string(failed_packages) + " failed)";
    lines.push_back("SUMMARY: " + std::to_string(packages.size()) + " packages" + failed_note + ", " +
                    counts_text(tests, passed, failed, skipped, ended_well) + " in this block");
    return join_lines(lines);
}

}  // namespace zantibrel
