// The Rust and Go block steps: cargo "Compiling" runs folded, cargo test and go test made summaries.
#include "plugins/rust_go_plugin/blocks.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/plugin_support/keep_shorter_text.hpp"
#include "plugins/plugin_support/suppressed_lines_note.hpp"

namespace zantibrel {

namespace {

constexpr std::string_view kCargoTestHeaderStart = "running ";
constexpr std::string_view kCargoTestHeaderEnd = " tests";
constexpr std::string_view kGoRun = "=== RUN   ";
// go test -v writes a test's start, pause and going on as "=== " and a word
// in capitals, padded so that the test's name stands at this column.
constexpr std::string_view kGoMark = "=== ";
constexpr std::size_t kGoMarkNameColumn = 10;
constexpr std::string_view kGoPass = "--- PASS: ";
constexpr std::string_view kGoFail = "--- FAIL: ";
constexpr std::string_view kGoTestOutputIndent = "    ";
// What a go test block leaves out: the lines of tests that passed.
constexpr std::string_view kLeftOutKind = "passing test";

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
    // Why the failing tests failed: every line of the failures section as
    // written (what each test printed, its panic and message, the notes, the
    // list of their names), but the blank ones.
    std::vector<std::string_view> reasons;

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
        if (!is_blank(line)) reasons.push_back(line);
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

// The test a line of go test -v names as the test starts, pauses, goes on
// or speaks again ("=== RUN   TestDiv/by_zero", "=== CONT  TestFetch"), or
// none.
std::optional<std::string_view> go_mark_test(std::string_view line) {
    if (line.size() <= kGoMarkNameColumn || !line.starts_with(kGoMark) || line[kGoMarkNameColumn] == ' ') {
        return std::nullopt;
    }
    const std::string_view word = line.substr(kGoMark.size(), kGoMarkNameColumn - kGoMark.size());
    const std::size_t capitals = std::find_if_not(word.begin(), word.end(), is_ascii_upper) - word.begin();
    if (capitals == 0 || capitals == word.size() || word.find_first_not_of(' ', capitals) != std::string_view::npos) {
        return std::nullopt;
    }
    return line.substr(kGoMarkNameColumn);
}

// What a test prints stands indented under its start (-v) or its result.
bool is_go_test_output(std::string_view line) { return line.starts_with(kGoTestOutputIndent); }

enum class GoTestResult { Pass, Fail, Skip };

// A test's result line at any depth ("    --- FAIL: TestDiv/zero (0.00s)"
// for a subtest): what the test came to, and its name.
struct GoResultLine {
    GoTestResult result;
    std::string_view test;
};

std::optional<GoResultLine> go_result_line(std::string_view line) {
    static constexpr std::array<std::pair<std::string_view, GoTestResult>, 3> kOpenings = {{
        {kGoPass, GoTestResult::Pass},
        {kGoFail, GoTestResult::Fail},
        {"--- SKIP: ", GoTestResult::Skip},
    }};
    const std::string_view unindented = line.substr(std::min(line.find_first_not_of(' '), line.size()));
    for (const auto& [opening, result] : kOpenings) {
        if (!unindented.starts_with(opening)) continue;
        const std::string_view rest = unindented.substr(opening.size());
        return GoResultLine{result, rest.substr(0, rest.find(' '))};
    }
    return std::nullopt;
}

// A go test run from the first of its lines a slice holds: each line with
// the test it belongs to, and what each test came to. A blank line may cut
// the run anywhere, so the block opens at whichever line it holds first: a
// test's start, pause or going on, a result at any depth, or what a test
// printed. A test that passed and printed nothing is what the block leaves
// out: its "=== " lines and its "--- PASS:" line, counted where they stood.
// Every other line stays, in its place: a failing or skipped test with all
// it printed, a test whose result the block does not hold, and the run's
// failing verdict.
class GoTestRun {
public:
    GoTestRun(std::span<const std::string_view> lines, std::size_t start) {
        std::string_view current;
        for (std::size_t i = start; i < lines.size(); ++i) {
            const std::string_view line = lines[i];
            if (const std::optional<std::string_view> test = go_mark_test(line)) {
                current = *test;
                take(line, current);
            } else if (const std::optional<GoResultLine> result = go_result_line(line)) {
                current = result->test;
                take(line, current);
                mark(*result);
            } else if (ends_go_test_run(line) || line.starts_with("ok  \t")) {
                take_verdict(line);
                break;
            } else if (is_blank(line) || is_go_test_output(line)) {
                take(line, current);
                tests_[current].printed = true;
            } else {
                break;
            }
        }
    }

    std::size_t size() const { return lines_.size(); }

    // The lines kept, each run of lines left out counted in its place, under
    // the summary where the block shows how the run went; the lines as
    // written where that is no shorter, or where the summary would say 0
    // failed over the run's failing verdict.
    std::string text() const {
        std::string written;
        append_lines(written, 0, lines_.size());
        const std::vector<LineRun> runs = left_out_runs();
        if (runs.empty() || (verdict_ == Verdict::Failed && failed_ == 0)) return written;
        std::string text = shows_how_the_run_went() ? summary() : std::string();
        std::size_t next = 0;
        for (const LineRun& run : runs) {
            append_lines(text, next, run.first);
            append_line(text, suppressed_lines_note(run.end - run.first, kLeftOutKind));
            next = run.end;
        }
        append_lines(text, next, lines_.size());
        return keep_shorter_text(written, std::move(text));
    }

private:
    enum class Verdict { Unseen, Passed, Failed };

    // A block whose run went on past it, or began before it, may say 0
    // failed only where it shows the run's passing verdict: a failure may
    // stand in a slice it does not see.
    bool shows_how_the_run_went() const { return failed_ > 0 || verdict_ == Verdict::Passed; }

    // go announces no count, so a block cannot tell the whole run from a part
    // of one: the counts say they are this block's.
    std::string summary() const {
        std::string text =
            "[GO TEST] " + std::to_string(passed_) + " passed, " + std::to_string(failed_) + " failed in this block";
        if (elapsed_) text += " (" + std::string(*elapsed_) + ")";
        return text + "\n";
    }

    struct TestMarks {
        bool passed = false;
        bool otherwise = false;
        bool printed = false;

        bool passed_silently() const { return passed && !otherwise && !printed; }
    };

    // A line of the run and the test it belongs to; a verdict line belongs to none.
    struct TakenLine {
        std::string_view line;
        std::optional<std::string_view> test;
    };

    void take(std::string_view line, std::string_view test) {
        lines_.push_back({line, test});
        tests_.try_emplace(test);
    }

    void mark(const GoResultLine& result) {
        TestMarks& marks = tests_[result.test];
        if (result.result == GoTestResult::Pass) {
            marks.passed = true;
            count_one(passed_);
            return;
        }
        marks.otherwise = true;
        if (result.result == GoTestResult::Fail) count_one(failed_);
    }

    // "PASS" and "ok  \t…" say what the summary says (the time of "ok" goes
    // into it); a failing verdict stays as written.
    void take_verdict(std::string_view line) {
        lines_.push_back({line, std::nullopt});
        const bool ok = line.starts_with("ok  \t");
        if (ok) elapsed_ = split_unicode_space(line).back();
        verdict_ = ok || line == "PASS" ? Verdict::Passed : Verdict::Failed;
    }

    bool left_out_line(const TakenLine& taken) const {
        if (!taken.test) return verdict_ == Verdict::Passed;
        return tests_.at(*taken.test).passed_silently();
    }

    // Lines [first, end) of the run.
    struct LineRun {
        std::size_t first;
        std::size_t end;
    };

    // The runs of lines left out, each only where its note is shorter than
    // the lines it stands for: a lone subtest's "=== RUN" stays as written.
    std::vector<LineRun> left_out_runs() const {
        std::vector<LineRun> runs;
        for (std::size_t i = 0; i < lines_.size();) {
            std::size_t end = i;
            std::size_t bytes = 0;
            while (end < lines_.size() && left_out_line(lines_[end])) bytes += lines_[end++].line.size() + 1;
            if (end == i) {
                ++i;
                continue;
            }
            if (suppressed_lines_note(end - i, kLeftOutKind).size() + 1 < bytes) runs.push_back({i, end});
            i = end;
        }
        return runs;
    }

    void append_lines(std::string& text, std::size_t first, std::size_t end) const {
        for (std::size_t i = first; i < end; ++i) append_line(text, lines_[i].line);
    }

    std::vector<TakenLine> lines_;
    std::unordered_map<std::string_view, TestMarks> tests_;
    std::uint32_t passed_ = 0;
    std::uint32_t failed_ = 0;
    std::optional<std::string_view> elapsed_;
    Verdict verdict_ = Verdict::Unseen;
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
            tally.take_failure_line(line);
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

bool opens_go_test_block(std::string_view line) {
    return go_mark_test(line) || go_result_line(line) || (is_go_test_output(line) && !is_blank(line));
}

RustGoBlockResult compress_go_test(std::span<const std::string_view> lines, std::size_t start) {
    const GoTestRun run(lines, start);
    return {run.text(), run.size()};
}

}  // namespace zantibrel
