// The pnpm, yarn and npm install compactors of the Node.js plugin.
#include <string>
#include <vector>

#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/nodejs_plugin/compactors.hpp"
#include "plugins/nodejs_plugin/line_tests.hpp"
#include "plugins/plugin_support/counted_lines.hpp"
#include "plugins/plugin_support/suppressed_lines_note.hpp"

namespace zantibrel {

namespace {

// The input size of an install run counts every line it examined, the one
// that ended the run included.
std::size_t examined_size(std::string_view line) { return line.size() + 1; }

FoldResult if_shorter(std::string text, std::size_t consumed, std::size_t input_size) {
    if (text.size() >= input_size) return std::nullopt;
    return FoldedRun{std::move(text), consumed};
}

// A warning that a package is deprecated: counted, where any other warning stays.
bool is_deprecation(std::string_view warning) { return contains_ignoring_ascii_case(warning, "deprecated"); }

bool is_pnpm_quiet_line(std::string_view trimmed) {
    return trimmed.empty() || trimmed.starts_with("Lockfile is up to date") ||
           trimmed.starts_with("Already up to date") || trimmed.starts_with("Resolution step") ||
           trimmed.starts_with("Packages are");
}

}  // namespace

// Deprecations are counted in the summary; any other warning stays as written.
// pnpm's quiet lines and the progress and package lines a later one restates
// are counted beside the summary.
FoldResult compress_pnpm_install(RemainingLines lines, std::size_t* barren_lines) {
    std::uint64_t deprecated = 0, left_out = 0;
    std::string_view packages_line, progress_line, done_line;
    std::vector<std::string_view> other_warnings;
    std::size_t consumed = 0, input_size = 0;
    // The line a later one of its kind restates is counted as left out.
    const auto restate = [&left_out](std::string_view& kept, std::string_view line) {
        if (!kept.empty()) ++left_out;
        kept = line;
    };
    for (const std::string_view line : lines) {
        input_size += examined_size(line);
        const std::string_view trimmed = trim_unicode_space(line);
        if (nodejs::is_pnpm_warning(trimmed)) {
            if (is_deprecation(trimmed)) {
                ++deprecated;
            } else {
                other_warnings.push_back(trimmed);
            }
        } else if (trimmed.starts_with("Packages: ")) {
            restate(packages_line, trimmed);
        } else if (trimmed.starts_with("Progress: ")) {
            restate(progress_line, trimmed);
        } else if (trimmed.starts_with("Done in ")) {
            done_line = trimmed;
            ++consumed;
            break;
        } else if (!is_pnpm_quiet_line(trimmed)) {
            break;
        } else if (!trimmed.empty()) {
            ++left_out;
        }
        ++consumed;
    }
    if (deprecated == 0 && packages_line.empty()) return barren_run(consumed, barren_lines);
    std::string text = "[PNPM] install deprecated=" + std::to_string(deprecated);
    if (!packages_line.empty()) (text += ' ') += packages_line;
    text += '\n';
    if (left_out > 0) append_line(text, suppressed_lines_note(left_out, "pnpm install"));
    for (const std::string_view warning : other_warnings) append_line(text, warning);
    if (!progress_line.empty()) append_line(text, progress_line);
    if (!done_line.empty()) append_line(text, done_line);
    return if_shorter(std::move(text), consumed, input_size);
}

// Yarn's heading, steps, notes and deprecations are counted beside its
// summary and any other warning stays as written. The steps end at yarn's
// first "success" line: what it reports from there (the dependencies it
// added, each list under its own "info" heading) stays as written.
FoldResult compress_yarn_install(RemainingLines lines, std::size_t* barren_lines) {
    std::uint64_t warnings = 0, steps = 0, left_out = 0;
    std::vector<std::string_view> kept;
    std::string_view done_line;
    std::size_t consumed = 0, input_size = 0;
    for (const std::string_view line : lines) {
        input_size += examined_size(line);
        const std::string_view trimmed = trim_unicode_space(line);
        if (trimmed.starts_with("warning ")) {
            ++warnings;
            if (is_deprecation(trimmed)) {
                ++left_out;
            } else {
                kept.push_back(trimmed);
            }
        } else if (trimmed.starts_with('[') && contains(trimmed, "/4]")) {
            ++steps;
            ++left_out;
        } else if (trimmed.starts_with("Done in ")) {
            done_line = trimmed;
            ++consumed;
            break;
        } else if (trimmed.starts_with("success ")) {
            break;
        } else if (trimmed.starts_with("yarn install") || trimmed.starts_with("info ")) {
            ++left_out;
        } else if (!trimmed.empty()) {
            break;
        }
        ++consumed;
    }
    // Yarn's install always prints its numbered steps: lines opening "warning "
    // without them are some other text's, prose among them.
    if (steps == 0) return barren_run(consumed, barren_lines);
    std::string text = "[YARN] install warnings=" + std::to_string(warnings) + " steps=" + std::to_string(steps) + " " +
                       suppressed_lines_note(left_out, "yarn install") + "\n";
    for (const std::string_view line : kept) append_line(text, line);
    if (!done_line.empty()) append_line(text, done_line);
    return if_shorter(std::move(text), consumed, input_size);
}

namespace {

struct NpmAddedLine {
    std::optional<std::uint64_t> count;
    std::optional<std::string_view> time;
};

NpmAddedLine read_npm_added_line(std::string_view line) {
    NpmAddedLine read;
    std::size_t index = 0;
    for_each_unicode_word(line, [&](std::string_view word) {
        if (index++ == 1) read.count = nodejs::unsigned_number(word);
    });
    if (const auto time = nodejs::text_after_in(line)) read.time = trim_unicode_space(*time);
    return read;
}

}  // namespace

// The added line is written again without its audit clause (as written where
// it gives no count); every deprecation warning, script banner and funding
// note is counted where its run stood.
FoldResult compress_npm_install(RemainingLines lines, std::size_t* barren_lines) {
    bool added_any = false;
    CountedLines out;
    std::size_t consumed = 0, input_size = 0;
    for (const std::string_view line : lines) {
        input_size += examined_size(line);
        if (contains(line, "npm WARN deprecated")) {
            out.leave_out("npm deprecation warning");
        } else if (line.starts_with('>')) {
            out.leave_out("npm script banner");
        } else if (line.starts_with("added ") && contains(line, " packages")) {
            const NpmAddedLine read = read_npm_added_line(line);
            if (read.count) {
                added_any = added_any || *read.count > 0;
                std::string added = "added " + std::to_string(*read.count) + " packages";
                if (read.time) (added += " in ") += *read.time;
                out.keep(std::move(added));
            } else {
                out.keep(std::string(line));
            }
        } else if (contains(line, "packages are looking for funding") || contains(line, "run `npm fund`")) {
            out.leave_out("npm funding note");
        } else if (contains(line, "found ") && contains(line, " vulnerabilities")) {
            out.keep(std::string(trim_unicode_space(line)));
            ++consumed;
            break;
        } else if (!is_blank(line)) {
            break;
        }
        ++consumed;
    }
    if (!added_any) return barren_run(consumed, barren_lines);
    std::string text;
    for (const std::string& line : std::move(out).take()) append_line(text, line);
    return if_shorter(std::move(text), consumed, input_size);
}

}  // namespace zantibrel
