// The webpack build and jest run compactors of the Node.js plugin.
#include <charconv>
#include <climits>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/nodejs_plugin/compactors.hpp"
#include "plugins/nodejs_plugin/line_tests.hpp"

namespace zantibrel {

namespace {

using nodejs::is_webpack_compile_line;

constexpr std::size_t kWebpackAssetEntries = 2;
constexpr std::size_t kJestSummaryLines = 5;

// "1234ms" as seconds with three decimals; none when the rest is no number.
std::optional<std::string> seconds_from_time(std::string_view time) {
    while (time.ends_with("ms")) time.remove_suffix(2);
    if (time.starts_with('+')) time.remove_prefix(1);
    double milliseconds = 0.0;
    const auto [end, error] = std::from_chars(time.data(), time.data() + time.size(), milliseconds);
    if (time.empty() || error != std::errc{} || end != time.data() + time.size()) return std::nullopt;
    return fmt::format("{:.3f}", milliseconds / 1000.0);
}

std::optional<std::string> webpack_asset_entry(std::string_view line) {
    std::vector<std::string_view> words;
    for_each_unicode_word(line.substr(std::string_view("asset ").size()), [&](std::string_view word) {
        if (words.size() < 2) words.push_back(word);
    });
    if (words.size() < 2) return std::nullopt;
    return std::string(words[0]) + " (" + std::string(words[1]) + ")";
}

}  // namespace

FoldResult compress_webpack_output(RemainingLines lines, std::size_t* barren_lines) {
    std::vector<std::string> assets;
    std::uint64_t modules = 0;
    std::optional<std::string_view> time;
    std::size_t consumed = 0;
    for (const std::string_view line : lines) {
        if (line.starts_with("asset ")) {
            if (assets.size() < kWebpackAssetEntries) {
                if (auto entry = webpack_asset_entry(line)) assets.push_back(std::move(*entry));
            }
        } else if (contains(line, " modules")) {
            if (const auto first = nodejs::first_word(line)) {
                if (const auto count = nodejs::unsigned_number(*first))
                    modules = nodejs::saturating_add(modules, *count);
            }
        } else if (is_webpack_compile_line(line)) {
            if (const auto after_in = nodejs::text_after_in(line)) time = nodejs::first_word(*after_in);
            ++consumed;
            break;
        } else if (!(is_blank(line) || line.starts_with("  "))) {
            break;
        }
        ++consumed;
    }
    if (assets.empty() && modules == 0) return barren_run(consumed, barren_lines);
    std::string text;
    if (modules > 0) {
        text = "[WEBPACK] Built " + std::to_string(modules) + " modules";
        if (time) {
            if (const auto seconds = seconds_from_time(*time)) text += " in " + *seconds + "s";
        }
        text += " (details suppressed)\n";
    }
    if (!assets.empty()) text += "[WEBPACK] Main assets: " + join_with(assets, ", ") + "\n";
    return FoldedRun{std::move(text), consumed};
}

namespace {

struct JestCounts {
    std::int32_t passed = 0;
    std::int32_t failed = 0;
    std::int32_t skipped = 0;
    std::int32_t total = 0;
};

// The first word of a part that is an unsigned number, as a 32-bit count
// (0 beyond its range); none when no word is a number.
std::optional<std::int32_t> jest_count(std::string_view part) {
    std::optional<std::int32_t> count;
    for_each_unicode_word(part, [&](std::string_view word) {
        if (count) return;
        if (const auto value = nodejs::unsigned_number(word)) {
            count = *value > static_cast<std::uint64_t>(INT32_MAX) ? 0 : static_cast<std::int32_t>(*value);
        }
    });
    return count;
}

void read_jest_tests_line(std::string_view line, JestCounts& counts) {
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t comma = std::min(line.find(',', start), line.size());
        const std::string_view part = line.substr(start, comma - start);
        start = comma + 1;
        std::int32_t* target = contains(part, " passed")    ? &counts.passed
                               : contains(part, " failed")  ? &counts.failed
                               : contains(part, " skipped") ? &counts.skipped
                               : contains(part, " total")   ? &counts.total
                                                            : nullptr;
        if (target == nullptr) continue;
        if (const auto count = jest_count(part)) *target = *count;
    }
}

std::string_view second_word(std::string_view line) {
    std::size_t index = 0;
    std::string_view second;
    for_each_unicode_word(line, [&](std::string_view word) {
        if (index++ == 1) second = word;
    });
    return second;
}

// The run's own counts, from jest's "Tests:" line.
std::string jest_tests_line(const JestCounts& counts, std::string_view time) {
    std::string text = fmt::format("[JEST] Tests: {} passed, {} failed, {} skipped ({} total", counts.passed,
                                   counts.failed, counts.skipped, counts.total);
    if (!time.empty()) (text += ", ") += time;
    return text + ")\n";
}

// Without jest's "Tests:" line (a run cut by another voice's lines) the
// suites this block holds are all there is to count, and the line says so.
std::string jest_suites_line(std::uint32_t passed_suites, std::uint32_t failed_suites, std::string_view time) {
    std::string text = fmt::format("[JEST] Suites: {} passed, {} failed in this block", passed_suites, failed_suites);
    if (!time.empty()) ((text += " (") += time) += ')';
    return text + "\n";
}

}  // namespace

FoldResult compress_jest_output(RemainingLines lines, std::size_t* barren_lines) {
    std::uint32_t passed_suites = 0, failed_suites = 0;
    std::vector<std::string_view> failed_names, details;
    bool in_failure = false;
    std::size_t consumed = 0;
    for (const std::string_view line : lines) {
        const std::string_view trimmed = trim_unicode_space(line);
        if (trimmed.starts_with("PASS ")) {
            ++passed_suites;
        } else if (trimmed.starts_with("FAIL ")) {
            ++failed_suites;
            in_failure = true;
            if (const auto name = nodejs::first_word(trimmed.substr(5))) failed_names.push_back(*name);
        } else if (line.starts_with("Test Suites:")) {
            ++consumed;
            break;
        } else if (in_failure) {
            details.push_back(line);
        } else if (!trimmed.empty()) {
            break;
        }
        ++consumed;
    }
    JestCounts counts;
    bool tests_line_read = false;
    std::string_view time;
    const std::size_t summary_end = std::min(lines.size(), consumed + kJestSummaryLines);
    for (std::size_t i = consumed; i < summary_end; ++i) {
        const std::string_view line = lines[i];
        if (line.starts_with("Tests:")) {
            read_jest_tests_line(line, counts);
            tests_line_read = true;
        } else if (line.starts_with("Time:")) {
            time = second_word(line);
        } else if (!(line.starts_with("Snapshots:") || line.starts_with("Ran all") || is_blank(line))) {
            break;
        }
        ++consumed;
    }
    if (passed_suites == 0 && failed_suites == 0) return barren_run(consumed, barren_lines);
    std::string text =
        tests_line_read ? jest_tests_line(counts, time) : jest_suites_line(passed_suites, failed_suites, time);
    if (!failed_names.empty())
        text += "[JEST] Failed suites: " + join_with(failed_names, ", ") + " (see details below)\n";
    for (const std::string_view line : details) (text += line) += '\n';
    return FoldedRun{std::move(text), consumed};
}

}  // namespace zantibrel
