// maven's block compactors (downloads, javac, surefire, javadoc) and the plugin's description functions.

#include "base/utils/text_search.hpp"
#include "plugins/maven_plugin/maven_plugin.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/utils/line_rules.hpp"
#include "base/utils/saturating_sum.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/infra_tools_common/infra_tools_common.hpp"
#include "plugins/maven_plugin/parser.hpp"
#include "plugins/plugin_support/artifact_download_line.hpp"
#include "plugins/plugin_support/left_out_lines.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"
#include "plugins/plugin_support/suppressed_lines_note.hpp"
#include "plugins/plugin_support/text_helpers.hpp"

namespace zantibrel {

namespace {

// Below this size a slice is not worth the walk.
constexpr std::size_t kMinSliceBytes = 200;
constexpr std::size_t kDownloadFoldMin = 3;
constexpr std::size_t kJavadocFoldMin = 4;

bool is_download_line(std::string_view line) {
    return contains(line, "Downloading from") || contains(line, "Downloaded from");
}

// javac's indented detail lines under a diagnostic.
bool is_continuation_line(std::string_view line) { return line.starts_with("  "); }

std::size_t skip_continuation_lines(MavenLines lines, std::size_t k) {
    while (k < lines.size() && is_continuation_line(lines[k])) ++k;
    return k;
}

// A number the pattern let through that is no plain ASCII decimal of the
// type (a non-ASCII digit, an overflow) reads as 0.
std::uint64_t unsigned_or_zero(std::string_view digits) { return parse_unsigned_decimal(digits).value_or(0); }

std::int32_t int32_or_zero(std::string_view digits) {
    const auto value = parse_decimal(digits);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max()) {
        return 0;
    }
    return static_cast<std::int32_t>(*value);
}

// A line's text after the level Maven writes before it ("[INFO] "), if any.
std::string_view level_body(std::string_view line) {
    for (const std::string_view level : {"[INFO]", "[WARNING]", "[ERROR]"}) {
        if (line.starts_with(level)) return trim_unicode_space(line.substr(level.size()));
    }
    return trim_unicode_space(line);
}

// A warning or error with something to say: it stays as written.
bool is_report_line(std::string_view line) {
    return (line.starts_with("[WARNING]") || line.starts_with("[ERROR]")) && !level_body(line).empty();
}

// What surefire writes between its banner and its total beside counts and
// failures: blank lines, rules, its banner, a class starting, the results heading.
bool is_surefire_line(std::string_view line) {
    const std::string_view body = level_body(line);
    return body.find_first_not_of('-') == std::string_view::npos || body == "T E S T S" ||
           body.starts_with("Running ") || body.starts_with("Results");
}

struct SurefireCounts {
    std::uint64_t run = 0;
    std::uint64_t failures = 0;
    std::uint64_t errors = 0;
    std::uint64_t skipped = 0;

    void add(const SurefireCounts& more) {
        run = saturating_sum(run, more.run);
        failures = saturating_sum(failures, more.failures);
        errors = saturating_sum(errors, more.errors);
        skipped = saturating_sum(skipped, more.skipped);
    }
};

// surefire writes a count line for each test class ("..., Time elapsed:
// 0.03 s - in shop.CartTest") and, after "Results:", their total. Only the
// totals are read: counting both counted every test twice.
std::optional<SurefireCounts> surefire_total(std::string_view line) {
    if (contains(line, "Time elapsed")) return std::nullopt;
    const auto match = maven_tests_run_regex().find(line);
    if (!match) return std::nullopt;
    return SurefireCounts{unsigned_or_zero(*match->groups[1]), unsigned_or_zero(*match->groups[2]),
                          unsigned_or_zero(*match->groups[3]), unsigned_or_zero(*match->groups[4])};
}

// The line a run of Maven opens with.
constexpr std::string_view kRunOpening = "Scanning for projects...";

// What the build summary counts over one run of Maven, from its opening line
// on: `whole` where the text shows that line.
struct MavenRun {
    bool whole = false;
    // The source files the compiler plugin set out to compile, and whether
    // javac reported an error in any of them.
    std::uint64_t source_files = 0;
    bool compile_failed = false;
    // javac's warnings, one line each.
    std::uint64_t warnings = 0;
    // The totals surefire writes after "Results:", over the modules.
    SurefireCounts tests;

    // Counts what one line of the run says; `body` is its text after the level.
    void count(std::string_view line, std::string_view body);
};

void MavenRun::count(std::string_view line, std::string_view body) {
    // Byte tests first: most lines are none of these.
    const bool diagnostic = contains(line, ":[");
    if (body.starts_with("Compiling ")) {
        if (const auto match = maven_compiling_regex().find(body)) {
            source_files = saturating_sum(source_files, unsigned_or_zero(*match->groups[1]));
        }
    } else if (diagnostic && line.starts_with("[WARNING]") && maven_warning_regex().is_match(line)) {
        ++warnings;
    } else if ((diagnostic && line.starts_with("[ERROR]") && maven_error_regex().is_match(line)) ||
               body.starts_with("COMPILATION ERROR")) {
        compile_failed = true;
    } else if (contains(line, "Tests run:")) {
        if (const auto total = surefire_total(line)) tests.add(*total);
    }
}

// A run's verdict with its time and what was counted of it up to the verdict.
struct MavenVerdict {
    std::string_view status;
    std::string_view time;
    MavenRun run;
};

// The tests as surefire counts them: a test in error failed as well as one
// whose assertion did.
std::string tests_part(const SurefireCounts& tests) {
    std::string part = std::to_string(tests.run) + " tests (" +
                       std::to_string(saturating_sum(tests.failures, tests.errors)) + " failed";
    if (tests.skipped > 0) part += ", " + std::to_string(tests.skipped) + " skipped";
    return part + ")";
}

struct WarningSite {
    std::string_view file;
    std::uint64_t line = 0;
    std::uint64_t column = 0;
};

// Warnings grouped by message, the groups in order of first appearance.
struct WarningGroup {
    std::string_view message;
    WarningSite first;
    std::size_t count = 0;
};

std::string diagnostic_line(std::string_view kind, std::string_view message, std::string_view file,
                            const std::string& line, const std::string& column) {
    std::string out = "[JAVAC] ";
    out.append(kind).append(": ").append(message).append(" in ").append(file);
    out.append(":").append(line).append(":").append(column);
    return out;
}

}  // namespace

BlockResult fold_dependency_downloads(MavenLines lines, std::size_t start) {
    std::size_t count = 0;
    std::size_t k = start;
    while (k < lines.size()) {
        const std::string_view line = lines[k];
        // Any line with something to say other than a download ends the run.
        if (is_download_line(line)) {
            ++count;
        } else if (!level_body(line).empty()) {
            break;
        }
        ++k;
    }
    if (count < kDownloadFoldMin) return {};
    // A dependency is often two lines ("Downloading", "Downloaded"): the count
    // counts lines, as it says.
    return {"[MAVEN] Resolving dependencies " + suppressed_lines_note(count, "download") + "\n", k - start};
}

BlockResult compress_javac_warnings(MavenLines lines, std::size_t start) {
    std::vector<WarningGroup> groups;
    std::unordered_map<std::string_view, std::size_t> group_of_message;
    std::size_t details = 0;
    std::size_t k = start;
    while (k < lines.size()) {
        const std::string_view line = lines[k];
        if (const auto match = maven_warning_regex().find(line)) {
            const std::string_view message = *match->groups[4];
            const auto [entry, fresh] = group_of_message.try_emplace(message, groups.size());
            if (fresh) {
                groups.push_back(
                    {message,
                     {*match->groups[1], unsigned_or_zero(*match->groups[2]), unsigned_or_zero(*match->groups[3])}});
            }
            ++groups[entry->second].count;
            const std::size_t end = skip_continuation_lines(lines, k + 1);
            details += end - k - 1;
            k = end;
        } else if (level_body(line).empty()) {
            ++k;
        } else {
            // Any other line (the warning count, an error, a note) is the
            // build's and is copied where it stands.
            break;
        }
    }
    if (groups.empty()) return {};
    std::string text;
    for (const WarningGroup& group : groups) {
        text += diagnostic_line("Warning", group.message, group.first.file, std::to_string(group.first.line),
                                std::to_string(group.first.column));
        if (group.count > 1) text += " (" + std::to_string(group.count - 1) + " similar warnings suppressed)";
        text += '\n';
    }
    if (details > 0) text += suppressed_lines_note(details, "warning detail") + "\n";
    return {std::move(text), k - start};
}

BlockResult compress_javac_errors(MavenLines lines, std::size_t start, ReportedErrors& reported) {
    std::string text;
    LeftOutLines repeated("repeated error");
    std::size_t k = start;
    while (k < lines.size()) {
        const std::string_view line = lines[k];
        if (const auto match = maven_error_regex().find(line)) {
            if (!reported.insert(level_body(line)).second) {
                // Maven's closing report repeats each diagnostic: what was
                // said once is counted here (its detail lines, written with
                // their level there, stay).
                repeated.leave_out();
                ++k;
                continue;
            }
            repeated.append_note(text);
            text += diagnostic_line("Error", *match->groups[4], *match->groups[1],
                                    std::to_string(int32_or_zero(*match->groups[2])),
                                    std::to_string(int32_or_zero(*match->groups[3])));
            text += '\n';
            ++k;
        } else if (line.starts_with("[ERROR]") && !level_body(line).empty()) {
            // Any other error report (the goal that failed, a detail of the
            // closing report) ends the block and is copied, so it stays readable.
            break;
        } else if (is_continuation_line(line) || line.starts_with("[INFO]") || line.starts_with("[ERROR]") ||
                   is_blank(line)) {
            // A diagnostic's detail lines ("symbol:", "location:") and the
            // lines between diagnostics stay as written.
            repeated.append_note(text);
            text.append(line).push_back('\n');
            ++k;
        } else {
            break;
        }
    }
    repeated.append_note(text);
    return {std::move(text), k - start};
}

BlockResult compress_junit_output(MavenLines lines, std::size_t start) {
    SurefireCounts totals;
    std::vector<std::string_view> failed;
    std::string kept;
    LeftOutLines left_out("surefire");
    bool results = false;
    bool summed = false;
    std::size_t k = start;
    for (; k < lines.size(); ++k) {
        const std::string_view line = lines[k];
        const bool counts = maven_tests_run_regex().is_match(line);
        const std::optional<SurefireCounts> total = counts ? surefire_total(line) : std::nullopt;
        // surefire's output ends with the total after "Results:"; what
        // follows is the build's again.
        if (summed && !total) break;
        if (counts) {
            if (total) totals.add(*total);
            summed = results && total.has_value();
        } else if (contains(line, "<<<")) {
            failed.push_back(trim_unicode_space(line.substr(0, line.find("<<<"))));
        } else if (is_report_line(line)) {
            left_out.append_note(kept);
            kept.append(line).push_back('\n');
            continue;
        } else if (is_surefire_line(line)) {
            results = results || level_body(line).starts_with("Results");
        } else {
            break;
        }
        left_out.leave_out();
    }
    // Without the section's total (in another slice) the class lines stay as written.
    if (totals.run == 0) return {};
    left_out.append_note(kept);
    std::string text = "[JUNIT] Tests run: " + std::to_string(totals.run) +
                       ", Failures: " + std::to_string(totals.failures) + ", Errors: " + std::to_string(totals.errors) +
                       ", Skipped: " + std::to_string(totals.skipped) + "\n";
    if (!failed.empty()) text += "[JUNIT] Failed tests: " + join_with(failed, ", ") + "\n";
    return {text + kept, k - start};
}

BlockResult fold_javadoc_lines(MavenLines lines, std::size_t start) {
    if (!maven_javadoc_regex().is_match(lines[start])) return {};
    std::size_t run = 1;
    while (start + run < lines.size() && maven_javadoc_regex().is_match(lines[start + run])) ++run;
    if (run < kJavadocFoldMin) return {};
    return {"[JAVADOC] Generating HTML documentation (" + std::to_string(run) + " lines suppressed)\n", run};
}

BlockResult rewrite_download_line(MavenLines lines, std::size_t start, const PluginContext& context) {
    std::optional<std::string> line = shortened_download_line(lines[start], context);
    if (!line) return {};
    return {std::move(*line) + "\n", 1};
}

std::string extract_build_summary(std::string_view text) {
    MavenRun run;
    std::optional<MavenVerdict> verdict;
    for (const std::string_view line : split_lines_crlf_or_lf(text)) {
        const std::string_view body = level_body(line);
        if (body == kRunOpening) {
            // A run of its own: what came before is another run's.
            run = MavenRun{.whole = true};
        } else {
            run.count(line, body);
        }
        if (const std::size_t at = line.find("Total time:"); at != std::string_view::npos && verdict) {
            const std::string_view rest = line.substr(at + std::string_view("Total time:").size());
            verdict->time = trim_unicode_space(rest.substr(0, rest.find("Total time:")));
        }
        if (contains(line, "BUILD SUCCESS")) {
            verdict = MavenVerdict{"SUCCESS", {}, run};
        } else if (contains(line, "BUILD FAILURE")) {
            verdict = MavenVerdict{"FAILURE", {}, run};
        }
    }
    // A summary of a part of the run (one that begins in another slice) would
    // count what the part shows as the run's: none is written, and the
    // verdict and its time stand as Maven wrote them.
    if (!verdict || !verdict->run.whole) return {};
    const MavenRun& counted = verdict->run;
    std::string out = "[MAVEN] BUILD ";
    out += verdict->status;
    if (counted.source_files > 0 && !counted.compile_failed) {
        out += ": " + std::to_string(counted.source_files) + " source files compiled";
    }
    if (counted.warnings > 0) out += ", " + std::to_string(counted.warnings) + " warnings";
    if (counted.tests.run > 0) out += ", " + tests_part(counted.tests);
    if (!verdict->time.empty()) out.append(" (").append(verdict->time).append(")");
    out += '\n';
    return out;
}

std::string compact_maven(std::string_view text, const MavenConfig& config, const PluginContext& context) {
    const std::vector<std::string_view> lines = split_lines_crlf_or_lf(text);
    ReportedErrors reported;
    std::string out;
    out.reserve(text.size());
    // The first step that takes lines at `i` writes its text; none copies the line.
    const auto first_block = [&](std::size_t i) -> BlockResult {
        const std::string_view line = lines[i];
        if (config.fold_downloads && is_download_line(line)) {
            if (BlockResult block = fold_dependency_downloads(lines, i); block.taken > 0) return block;
        }
        if (line.starts_with("[WARNING]") && contains(line, ".java:[")) {
            if (BlockResult block = compress_javac_warnings(lines, i); block.taken > 0) return block;
        }
        if (line.starts_with("[ERROR]") && contains(line, ".java") && contains(line, ":[")) {
            if (BlockResult block = compress_javac_errors(lines, i, reported); block.taken > 0) return block;
        }
        if (contains(line, "T E S T S")) {
            if (BlockResult block = compress_junit_output(lines, i); block.taken > 0) return block;
        }
        if (config.fold_javadoc) {
            if (BlockResult block = fold_javadoc_lines(lines, i); block.taken > 0) return block;
        }
        if (config.fold_downloads) return rewrite_download_line(lines, i, context);
        return {};
    };
    for (std::size_t i = 0; i < lines.size();) {
        BlockResult block = first_block(i);
        if (block.taken == 0) block = {std::string(lines[i]) + "\n", 1};
        out += block.text;
        i += block.taken;
    }
    out += extract_build_summary(text);
    return out;
}

Detection MavenDescription::detect(const SliceInput& slice) {
    const std::string_view text = slice.text();
    float score = 0.0f;
    if (contains(text, "[INFO] Building") || contains(text, "from pom.xml")) score = 0.5f;
    if (contains(text, "Generating") && maven_javadoc_regex().is_match(text)) score += 0.6f;
    // The download pattern is anchored at the start of the slice.
    if (text.starts_with("Download") && artifact_download_regex().is_match(text)) score += 0.6f;
    return {score > 0.3f, std::min(score, 1.0f)};
}

DetectLiterals MavenDescription::detect_literals() {
    return {{"[INFO] Building", "from pom.xml", "Generating", "Download"}, {}};
}

std::optional<PluginOutput> MavenDescription::compress(const SliceInput& slice, const PluginContext& context) const {
    const std::string_view text = slice.text();
    if (text.size() < kMinSliceBytes) return text_output(NAME, std::string(text));
    // An error the slice reported stays readable: its first line is kept when
    // the blocks folded every mention away.
    return shorter_text_output(NAME, text, retain_first_error_line(text, compact_maven(text, config, context)));
}

}  // namespace zantibrel
