// The Rust and Go block steps: cargo "Compiling" runs folded, cargo test and go test made summaries.
#include "plugins/rust_go_plugin/blocks.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

constexpr std::string_view kCargoTestHeaderStart = "running ";
constexpr std::string_view kCargoTestHeaderEnd = " tests";
constexpr std::string_view kGoRun = "=== RUN   ";
constexpr std::string_view kGoPass = "--- PASS: ";
constexpr std::string_view kGoFail = "--- FAIL: ";
constexpr std::string_view kGoTestOutputIndent = "    ";

// Counts of tests never wrap: they stop at the largest value.
void count_one(std::uint32_t& count) {
    if (count != std::numeric_limits<std::uint32_t>::max()) ++count;
}

// The count of a "running N tests" header, or none.
std::optional<std::uint64_t> cargo_test_count(std::string_view line) {
    if (line.size() < kCargoTestHeaderStart.size() + kCargoTestHeaderEnd.size() ||
        !line.starts_with(kCargoTestHeaderStart) || !line.ends_with(kCargoTestHeaderEnd)) {
        return std::nullopt;
    }
    std::string_view number = line.substr(kCargoTestHeaderStart.size(),
                                          line.size() - kCargoTestHeaderStart.size() - kCargoTestHeaderEnd.size());
    if (number.starts_with('+')) number.remove_prefix(1);
    if (!is_ascii_digits(number)) {
        return std::nullopt;
    }
    std::uint64_t count = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), count);
    if (ec != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return count;
}

// A test's line of a cargo test run ("test a ... ok"); "test result:" is
// looked for first.
bool is_cargo_test_line(std::string_view line) {
    return line.starts_with("test ") && line.find(" ... ") != std::string_view::npos;
}

// The line that ends a go test run: its verdict alone, or with the package
// and time ("FAIL\texample.com/m\t0.002s"); "ok  \t" is looked for apart.
bool ends_go_test_run(std::string_view line) { return line == "PASS" || line == "FAIL" || line.starts_with("FAIL\t"); }

struct CargoTestTally {
    std::uint32_t passed = 0;
    std::uint32_t failed = 0;
    std::uint32_t ignored = 0;
    std::vector<std::string_view> failing;
    // Why the failing tests failed: each panic line and the message after it.
    std::vector<std::string_view> reasons;
    bool keep_next_line = false;

    void take_test_line(std::string_view line) {
        if (line.find(" ... ok") != std::string_view::npos) {
            count_one(passed);
        } else if (line.find(" ... FAILED") != std::string_view::npos) {
            count_one(failed);
            const std::string_view name = line.substr(5);
            failing.push_back(name.substr(0, name.find(" ... ")));
        } else if (line.find(" ... ignored") != std::string_view::npos) {
            count_one(ignored);
        }
    }

    void take_failure_line(std::string_view line) {
        const bool panic_line = line.find("panicked at") != std::string_view::npos ||
                                trim_start_unicode_space(line).starts_with("note: test did not panic");
        if (panic_line || (keep_next_line && !is_blank(line))) reasons.push_back(line);
        keep_next_line = line.find("panicked at") != std::string_view::npos;
    }
};

// The tally speaks for the run where it reaches the count cargo announced;
// a run cut by another voice's lines is tallied in each part, and says so.
std::string cargo_test_text(std::uint64_t count, const CargoTestTally& tally) {
    const std::uint64_t tallied = std::uint64_t{tally.passed} + tally.failed + tally.ignored;
    std::string text = "[TEST] Running " + std::to_string(count) + " tests\n[TEST] " + std::to_string(tally.passed) +
                       " passed, " + std::to_string(tally.failed) + " failed, " + std::to_string(tally.ignored) +
                       " ignored" + (tallied == count ? "" : " in this block") + " (details below)\n";
    for (const std::string_view name : tally.failing) text += "test " + std::string(name) + " ... FAILED\n";
    for (const std::string_view reason : tally.reasons) text += std::string(reason) + "\n";
    return text;
}

// The indented output lines of each test, by name in first-appearance order.
class GoTestOutputs {
public:
    void add(std::string_view test, std::string_view line) {
        const auto [found, added] = index_.try_emplace(test, outputs_.size());
        if (added) outputs_.emplace_back(test, std::vector<std::string_view>{});
        outputs_[found->second].second.push_back(line);
    }

    // The output of the test and of its subtests ("name/…").
    void append_output_of(std::string& text, std::string_view test) const {
        for (const auto& [name, lines] : outputs_) {
            if (name != test && !(name.starts_with(test) && name.substr(test.size()).starts_with('/'))) continue;
            for (const std::string_view line : lines) text += std::string(line) + "\n";
        }
    }

private:
    std::vector<std::pair<std::string_view, std::vector<std::string_view>>> outputs_;
    std::unordered_map<std::string_view, std::size_t> index_;
};

}  // namespace

bool is_folded_run_line(std::string_view line) {
    const std::string_view trimmed = trim_start_unicode_space(line);
    if (trimmed.starts_with("Compiling ")) return trimmed.find(" v") != std::string_view::npos;
    if (line.starts_with("test ")) return line.starts_with("test result:") || is_cargo_test_line(line);
    return line.starts_with(kGoRun) || line.starts_with(kGoPass) || line.starts_with(kGoFail) ||
           cargo_test_count(line).has_value();
}

RustGoBlockResult fold_cargo_compiling(std::span<const std::string_view> lines, std::size_t start) {
    std::size_t end = start;
    while (end < lines.size() && trim_unicode_space(lines[end]).starts_with("Compiling ")) ++end;
    std::string text = "[CARGO] Compiling " + std::to_string(end - start) + " crates (details suppressed)\n";
    if (end < lines.size()) {
        const std::string_view finished = trim_unicode_space(lines[end]);
        if (finished.starts_with("Finished ")) {
            text += "[CARGO] " + std::string(finished) + "\n";
            ++end;
        }
    }
    return {std::move(text), end - start};
}

RustGoBlockResult compress_cargo_test(std::span<const std::string_view> lines, std::size_t start) {
    const std::optional<std::uint64_t> count = cargo_test_count(lines[start]);
    std::size_t end = count ? start + 1 : start;
    CargoTestTally tally;
    // Where the failures section opens; kNoFailures while none has.
    constexpr std::size_t kNoFailures = static_cast<std::size_t>(-1);
    std::size_t failures_start = kNoFailures;
    for (; end < lines.size(); ++end) {
        const std::string_view line = lines[end];
        if (line.starts_with("test result:")) {
            failures_start = kNoFailures;
            ++end;
            break;
        }
        if (is_cargo_test_line(line)) {
            tally.take_test_line(line);
        } else if (line.starts_with("failures:")) {
            if (failures_start == kNoFailures) failures_start = end;
        } else if (failures_start != kNoFailures) {
            tally.take_failure_line(line);
        } else if (!is_blank(line)) {
            break;
        }
    }
    // What the failures section quotes is the run's only where the run's
    // result line closes it; without one, the block ends with its header.
    if (failures_start != kNoFailures && failures_start + 1 < lines.size()) {
        return compress_cargo_test(lines.first(failures_start + 1), start);
    }
    if (end == start) return {};
    return {cargo_test_text(count.value_or(0), tally), end - start};
}

RustGoBlockResult compress_go_test(std::span<const std::string_view> lines, std::size_t start) {
    std::uint32_t passed = 0;
    std::uint32_t failed = 0;
    // Each failing test's name and its result line, kept as written: its time too.
    std::vector<std::pair<std::string_view, std::string_view>> failing;
    std::optional<std::string_view> summary;
    std::optional<std::string_view> failed_verdict;
    GoTestOutputs outputs;
    std::string_view current_test;
    std::size_t end = start;
    for (; end < lines.size(); ++end) {
        const std::string_view line = lines[end];
        if (line.size() >= kGoRun.size() && line.starts_with(kGoRun)) {
            current_test = line.substr(kGoRun.size());
        } else if (line.starts_with(kGoPass)) {
            count_one(passed);
        } else if (line.starts_with(kGoFail)) {
            count_one(failed);
            const std::string_view rest = line.substr(kGoFail.size());
            failing.emplace_back(rest.substr(0, rest.find(' ')), line);
        } else if (ends_go_test_run(line)) {
            if (line != "PASS") failed_verdict = line;
            ++end;
            break;
        } else if (line.starts_with("ok  \t")) {
            summary = split_unicode_space(line).back();
            ++end;
            break;
        } else if (is_blank(line)) {
            continue;
        } else if (line.size() < 4 || !line.starts_with(kGoTestOutputIndent)) {
            break;
        } else {
            outputs.add(current_test, line);
        }
    }
    // A run that failed with no test failing (a build error, a panic outside
    // any test) would be summed up as "0 failed": its lines stay as written.
    if (failed_verdict && failed == 0) return {};
    // go announces no count, so a block cannot tell the whole run from a part
    // of one cut by another voice's lines: the counts say they are this block's.
    std::string text =
        "[GO TEST] " + std::to_string(passed) + " passed, " + std::to_string(failed) + " failed in this block";
    if (summary) text += " (" + std::string(*summary) + ")";
    text += "\n";
    for (const auto& [name, result_line] : failing) {
        text += std::string(kGoRun) + std::string(name) + "\n";
        // What the test printed is why it failed: it stays with the test.
        outputs.append_output_of(text, name);
        text += std::string(result_line) + "\n";
    }
    if (failed_verdict) text += std::string(*failed_verdict) + "\n";
    return {std::move(text), end - start};
}

}  // namespace zantibrel
