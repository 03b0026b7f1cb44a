// The webpack build and jest run compactors of the Node.js plugin.
#include <climits>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/nodejs_plugin/compactors.hpp"
#include "plugins/nodejs_plugin/line_tests.hpp"
#include "plugins/plugin_support/suppressed_lines_note.hpp"

namespace zantibrel {

namespace {

using nodejs::is_webpack_compile_line;

constexpr std::size_t kWebpackAssetEntries = 2;
constexpr std::size_t kJestSummaryLines = 5;

// The units webpack writes a size in.
bool is_size_unit(std::string_view word) { return word == "bytes" || word == "KiB" || word == "MiB" || word == "GiB"; }

// A size's number: digits, with at most one decimal point among them.
bool is_size_number(std::string_view word) {
    const std::size_t point = word.find('.');
    if (point == std::string_view::npos) return is_ascii_digits(word);
    return is_ascii_digits(word.substr(0, point)) && is_ascii_digits(word.substr(point + 1));
}

// A module's name as webpack writes it at a stats line's start: a path.
bool is_module_path(std::string_view word) {
    return word.starts_with("./") || word.starts_with("../") || word.starts_with('/');
}

// What one line of webpack's stats says: whether it names modules or gives
// a size past its first word ("12.4 KiB"), and how many modules it stands
// for: one where a module's path opens it, and the count webpack writes
// before "modules" ("6 modules", "./src/index.js + 2 modules"). Of those,
// the modules concatenated into the one a path names (the "+ 2"), and
// whether the line is the group of orphans (modules no chunk holds, which
// the modules concatenated into another are).
struct WebpackStatsLine {
    bool names_modules = false;
    bool has_size = false;
    bool orphans = false;
    std::uint64_t modules = 0;
    std::uint64_t concatenated = 0;
};

WebpackStatsLine read_webpack_stats_line(std::string_view trimmed) {
    WebpackStatsLine read;
    std::string_view previous;
    bool counted = false, opens_with_path = false;
    std::size_t index = 0;
    for_each_unicode_word(trimmed, [&](std::string_view word) {
        if (index++ == 0 && is_module_path(word)) opens_with_path = true;
        read.orphans = read.orphans || word == "[orphan]";
        if (word == "modules" || word == "module") {
            read.names_modules = true;
            const auto count = nodejs::unsigned_number(previous);
            if (count && !counted) read.modules = *count;
            counted = counted || count.has_value();
        } else if (index > 2 && is_size_unit(word) && is_size_number(previous)) {
            read.has_size = true;
        }
        previous = word;
    });
    if (opens_with_path) {
        read.concatenated = read.modules;
        read.modules = nodejs::saturating_add(read.modules, 1);
    }
    return read;
}

// The modules a build's stats stand for. Where they write the group of
// orphans, the modules concatenated into others are among its count, and
// are not counted a second time after the module they went into.
class WebpackModuleCount {
public:
    void add(const WebpackStatsLine& read) {
        all_ = nodejs::saturating_add(all_, read.modules);
        concatenated_ = nodejs::saturating_add(concatenated_, read.concatenated);
        orphans_written_ = orphans_written_ || read.orphans;
    }
    std::uint64_t modules() const { return orphans_written_ ? all_ - concatenated_ : all_; }

private:
    std::uint64_t all_ = 0, concatenated_ = 0;
    bool orphans_written_ = false;
};

// A stats line webpack flags with its module's errors or warnings ("[1 error]").
bool flags_a_problem(std::string_view trimmed) {
    return contains(trimmed, " error]") || contains(trimmed, " errors]") || contains(trimmed, " warning]") ||
           contains(trimmed, " warnings]");
}

// "main.js (95.3 KiB)": an asset's name and its size, with the unit written.
std::optional<std::string> webpack_asset_entry(std::string_view trimmed) {
    std::vector<std::string_view> words;
    for_each_unicode_word(trimmed.substr(std::string_view("asset ").size()), [&](std::string_view word) {
        if (words.size() < 3) words.push_back(word);
    });
    if (words.size() < 2) return std::nullopt;
    std::string size(words[1]);
    if (words.size() == 3 && is_size_unit(words[2])) (size += ' ') += words[2];
    return std::string(words[0]) + " (" + size + ")";
}

// The stats lines a line stands under: the nearest one above it at lower
// indentation, and the one above that (`cacheable modules 440 bytes` over a
// module's row), each with whether it is kept already.
class WebpackStatsGroups {
public:
    // The groups above `line` not kept yet, outermost first, now marked kept;
    // then `line` opens a group of its own.
    std::vector<std::string_view> unkept_above(std::string_view line) {
        close_groups_at(line);
        std::vector<std::string_view> unkept;
        for (Group& group : open_) {
            if (!group.kept) unkept.push_back(group.line);
            group.kept = true;
        }
        open_.push_back({line, true});
        return unkept;
    }

    void add(std::string_view line) {
        close_groups_at(line);
        open_.push_back({line, false});
    }

private:
    struct Group {
        std::string_view line;
        bool kept;
    };

    void close_groups_at(std::string_view line) {
        const std::size_t depth = leading_unicode_space_size(line);
        while (!open_.empty() && leading_unicode_space_size(open_.back().line) >= depth) open_.pop_back();
    }

    std::vector<Group> open_;
};

}  // namespace

// The stats lines the summary stands for are counted where they stood; a
// module flagged with errors or warnings, under the stats lines it stands
// under, and webpack's verdict line, with its time, stay as written.
FoldResult compress_webpack_output(RemainingLines lines, std::size_t* barren_lines) {
    std::vector<std::string> assets;
    std::vector<std::string_view> flagged;
    WebpackModuleCount modules;
    WebpackStatsGroups groups;
    std::uint64_t stats_lines = 0;
    std::optional<std::string_view> verdict;
    std::size_t consumed = 0;
    for (const std::string_view line : lines) {
        if (is_webpack_compile_line(line)) {
            verdict = line;
            ++consumed;
            break;
        }
        const std::string_view trimmed = trim_unicode_space(line);
        if (!trimmed.empty()) {
            const WebpackStatsLine read = read_webpack_stats_line(trimmed);
            if (trimmed.starts_with("asset ")) {
                if (assets.size() < kWebpackAssetEntries) {
                    if (auto entry = webpack_asset_entry(trimmed)) assets.push_back(std::move(*entry));
                }
            } else if (!(read.names_modules || read.has_size || line.starts_with("  "))) {
                break;
            }
            modules.add(read);
            if (flags_a_problem(trimmed)) {
                const std::vector<std::string_view> headings = groups.unkept_above(line);
                stats_lines -= headings.size();
                flagged.insert(flagged.end(), headings.begin(), headings.end());
                flagged.push_back(line);
            } else {
                groups.add(line);
                ++stats_lines;
            }
        }
        ++consumed;
    }
    if (assets.empty() && modules.modules() == 0) return barren_run(consumed, barren_lines);
    std::vector<std::string> summary;
    if (modules.modules() > 0) summary.push_back("[WEBPACK] Built " + std::to_string(modules.modules()) + " modules");
    if (!assets.empty()) summary.push_back("[WEBPACK] Main assets: " + join_with(assets, ", "));
    (summary.front() += ' ') += suppressed_lines_note(stats_lines, "build stats");
    std::string text;
    for (const std::string& line : summary) append_line(text, line);
    for (const std::string_view line : flagged) append_line(text, line);
    if (verdict) append_line(text, *verdict);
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

// The suites' lines are counted by the run's own "Test Suites:" line, which
// stays as written with the summary lines the fold does not restate.
FoldResult compress_jest_output(RemainingLines lines, std::size_t* barren_lines) {
    std::uint32_t passed_suites = 0, failed_suites = 0;
    std::vector<std::string_view> failed_names, details, summary_lines;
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
            summary_lines.push_back(line);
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
        } else if (line.starts_with("Snapshots:") || line.starts_with("Ran all")) {
            summary_lines.push_back(line);
        } else if (!is_blank(line)) {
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
    for (const std::string_view line : summary_lines) (text += line) += '\n';
    return FoldedRun{std::move(text), consumed};
}

}  // namespace zantibrel
