// The Rust and Go plugin's compaction: blocks folded, lines rewritten, error codes counted and headlined.
#include "plugins/rust_go_plugin/rust_go_plugin.hpp"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/dictionary_engine/dictionary_expansion.hpp"
#include "core/rehydration_pipeline/restore_bound.hpp"
#include "core/rehydration_pipeline/restore_buffer.hpp"
#include "core/restore_memo/restore_memo.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/saturating_sum.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/infra_tools_common/infra_tools_common.hpp"
#include "plugins/plugin_support/code_frame.hpp"
#include "core/line_runs/line_runs.hpp"
#include "core/restore_memo/written_copies.hpp"
#include "plugins/plugin_support/keep_shorter_text.hpp"
#include "plugins/plugin_support/line_feed_restore.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"
#include "plugins/rust_go_plugin/blocks.hpp"
#include "plugins/rust_go_plugin/parser.hpp"

namespace zantibrel {

namespace {

constexpr float kShareThreshold = 0.3f;
constexpr float kFullConfidence = 1.0f;
constexpr std::string_view kErrorHeadline = "error[E";

bool is_cargo_test_start(std::string_view line) {
    return line.starts_with("running ") && line.find(" tests") != std::string_view::npos;
}

// Phase one: the cargo and go test blocks replaced by their summaries.
std::string fold_blocks(std::span<const std::string_view> lines) {
    std::string out;
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::string_view line = lines[i];
        RustGoBlockResult block;
        if (trim_unicode_space(line).starts_with("Compiling ")) {
            block = fold_cargo_compiling(lines, i);
        } else if (is_cargo_test_start(line)) {
            block = compress_cargo_test(lines, i);
        }
        if (block.consumed == 0 && opens_go_test_block(line)) block = compress_go_test(lines, i);
        if (block.consumed == 0) {
            out += line;
            out += '\n';
            ++i;
            continue;
        }
        out += block.text;
        i += block.consumed;
    }
    return out;
}

FilePathRewrite tokenizing(const PluginContext& context) {
    return [&context](std::string_view file) { return context.tokenize_path(file); };
}

// Codes counted per line, in first-appearance order, then ordered by count
// (ties keep that order).
std::vector<std::pair<std::string_view, std::size_t>> count_error_codes(std::span<const std::string_view> lines) {
    std::vector<std::pair<std::string_view, std::size_t>> counts;
    std::unordered_map<std::string_view, std::size_t> index;
    for (const std::string_view line : lines) {
        const auto code = rustc_error_code(line);
        if (!code) continue;
        const auto [found, added] = index.try_emplace(*code, counts.size());
        if (added) counts.emplace_back(*code, 0);
        ++counts[found->second].second;
    }
    std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return counts;
}

bool is_diagnostic_head(std::string_view trimmed) {
    return trimmed.starts_with("error") || trimmed.starts_with("warning");
}

// What a source line's primary label says ("|   ^^^^ expected `usize`,
// found `i32`" says "expected `usize`, found `i32`"); none for other lines.
std::optional<std::string_view> primary_label(std::string_view trimmed) {
    if (!trimmed.starts_with('|')) return std::nullopt;
    const std::string_view marked = trim_start_unicode_space(trimmed.substr(1));
    if (!marked.starts_with('^')) return std::nullopt;
    const std::string_view label =
        trim_unicode_space(marked.substr(std::min(marked.find_first_not_of('^'), marked.size())));
    if (label.empty()) return std::nullopt;
    return label;
}

// A source line under a diagnostic ("12 |     let x = 1;"), or a line of a
// suggested change ("8 -     old", "8 +     new", "8 ~     changed").
bool is_numbered_source_line(std::string_view trimmed) {
    const std::size_t digits = std::min(trimmed.find_first_not_of("0123456789"), trimmed.size());
    if (digits == 0) return false;
    const std::string_view rest = trimmed.substr(digits);
    return rest.starts_with(" |") || rest == " -" || rest == " +" || rest == " ~" || rest.starts_with(" - ") ||
           rest.starts_with(" + ") || rest.starts_with(" ~ ");
}

// A hint of how to fix a diagnostic: "help: consider borrowing here" or the
// "= help: …" under a frame.
bool is_help_line(std::string_view trimmed) { return trimmed.starts_with("help:") || trimmed.starts_with("= help:"); }

// A diagnostic's first location line, what its first primary label says,
// and every other line that says something of its own: a row of marks with
// a secondary label or a fix hint ("^^^^ help: replace it with: `x += 1`"),
// a help line and the source it suggests ("8 +     total += x;"), all
// before the next diagnostic.
struct DiagnosticPlace {
    std::optional<std::string> location;
    std::optional<std::string_view> label;
    std::vector<std::string_view> said_rows;

    bool says_something() const { return label || !said_rows.empty(); }
};

DiagnosticPlace place_after(std::span<const std::string_view> lines, std::size_t headline,
                            const PluginContext& context) {
    DiagnosticPlace place;
    bool in_suggestion = false;
    for (std::size_t i = headline + 1; i < lines.size(); ++i) {
        const std::string_view trimmed = trim_unicode_space(lines[i]);
        if (is_diagnostic_head(trimmed)) break;
        if (!place.location) place.location = rewrite_location_line(lines[i], tokenizing(context));
        if (is_help_line(trimmed)) {
            place.said_rows.push_back(trimmed);
            in_suggestion = trimmed.starts_with("help:");
            continue;
        }
        if (in_suggestion && is_numbered_source_line(trimmed)) {
            place.said_rows.push_back(trimmed);
            continue;
        }
        if (!place.label && (place.label = primary_label(trimmed))) continue;
        if (says_more_than_marks(trimmed)) place.said_rows.push_back(trimmed);
    }
    return place;
}

// What went wrong and where: each distinct error headline with its first
// location line, what its label says and what its other rows of marks say,
// once for each different set of these, so a repeated headline keeps what
// tells it apart. A warning's or a note's head stands there too where its
// rows of marks say something: a fix hint is content.
std::string error_headlines(std::span<const std::string_view> lines, const PluginContext& context) {
    std::string out;
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view headline = trim_unicode_space(lines[i]);
        const bool error_code = headline.starts_with(kErrorHeadline);
        if (!is_diagnostic_head(headline)) continue;
        const DiagnosticPlace place = place_after(lines, i, context);
        // A warning is no error to count, and stands as its head.
        if (!error_code && !headline.starts_with("warning") && !place.says_something()) continue;
        std::string said;
        if (place.label) said.append("^ ").append(*place.label).push_back('\n');
        for (const std::string_view row : place.said_rows) said.append(row).push_back('\n');
        if (!seen.insert(std::string(headline) + '\n' + said).second) continue;
        out += std::string(headline) + "\n";
        if (place.location) out += *place.location + "\n";
        out += said;
    }
    return out;
}

// rustc's own lines around its diagnostics: heads, locations, source and
// label lines, notes ("= note: …") and the closing hints. cargo's status
// lines ("Compiling app v0.1.0") are none: no count stands for them. Another
// tool's line among them is none of these either, whatever it opens with
// ("==4242==ERROR: AddressSanitizer: …").
bool is_rustc_line(std::string_view trimmed) {
    return is_diagnostic_head(trimmed) || trimmed.starts_with("-->") || trimmed.starts_with('|') ||
           trimmed.starts_with("= ") || trimmed.starts_with("help:") || trimmed.starts_with("note:") ||
           trimmed == "..." || trimmed.starts_with("Some errors have detailed explanations") ||
           trimmed.starts_with("For more information about") || is_numbered_source_line(trimmed);
}

}  // namespace

std::string extract_error_code_stats(std::span<const std::string_view> lines, const PluginContext& context) {
    const auto counts = count_error_codes(lines);
    if (counts.empty()) return {};
    std::vector<std::string> items;
    for (const auto& [code, count] : counts) {
        items.push_back("error[" + std::string(code) + "] occurred " + std::to_string(count) + " times in this block");
    }
    for (const std::string_view line : lines) {
        const std::string_view trimmed = trim_unicode_space(line);
        if (trimmed.starts_with("error:") || trimmed.starts_with("For more information")) items.emplace_back(trimmed);
    }
    return "[ERROR_STATS] " + join_with(items, "; ") + "\n" + error_headlines(lines, context);
}

std::string apply_advanced_compression(std::string_view text, const PluginContext& context) {
    const std::vector<std::string_view> lines = split_lines_dropping_final_cr(text);
    const std::string folded = fold_blocks(lines);
    std::string located = rewrite_each_line(
        folded, [&context](std::string_view line) { return rewrite_rust_go_line(line, tokenizing(context)); });
    std::string stats = extract_error_code_stats(lines, context);
    if (!stats.empty() && text.find(kErrorHeadline) != std::string_view::npos) {
        return keep_shorter_text(
            text, keep_unowned_lines(text, retain_first_error_line(text, std::move(stats)), is_rustc_line));
    }
    return retain_first_error_line(text, keep_shorter_text(text, std::move(located)));
}

Detection RustGoDescription::detect(const SliceInput& slice) {
    std::size_t lines = 0;
    std::size_t score = 0;
    for (const LinePiece& piece : slice.line_pieces()) {
        ++lines;
        score += rust_go_line_score(piece.content);
    }
    if (lines == 0) return {};
    const float share = static_cast<float>(score) / static_cast<float>(lines);
    return {share >= kShareThreshold, std::min(share, kFullConfidence)};
}

DetectLiterals RustGoDescription::detect_literals() {
    return {{"error[E", "warning: ", "panic: ", "-->", "goroutine", "\t", "Compiling ", "running ", "test ",
             "=== RUN   ", "--- PASS: ", "--- FAIL: "},
            {}};
}

std::optional<PluginOutput> RustGoDescription::compress(const SliceInput& slice, const PluginContext& context) {
    return text_output(NAME, apply_advanced_compression(slice.text(), context));
}

RestoreDescription RustGoDescription::restore_description() {
    // The placeholders in file names.
    return RestoreDescription::shared_expansion();
}

namespace {

// The text with the placeholders in its lines' files expanded, or none where
// no line changes. Only a placeholder in a file can differ from what the
// input held, so only lines holding a "$" are looked at, and nothing is
// copied before the first one rewritten; every other byte stays. Lines the
// text repeats are restored once.
std::optional<std::string> expand_file_placeholders(std::string_view text, const Dictionary& dict) {
    const FilePathRewrite expanding = [&dict](std::string_view file) { return expand(dict, file); };
    const std::size_t first_dollar = find_marker(text, "$");
    if (first_dollar == std::string_view::npos) return std::nullopt;
    ensure_within_restore_bound(text.size());
    std::optional<std::string> out;
    std::size_t copied = 0;
    // The result, begun where the first line changes, written up to `at`.
    const auto result_up_to = [&](std::size_t at) -> std::string& {
        if (!out) out = take_restore_buffer(text.size());
        out->append(text.substr(copied, at - copied));
        copied = at;
        return *out;
    };
    LineRuns runs(text);
    for (std::size_t dollar = first_dollar; dollar != std::string_view::npos;) {
        const std::size_t line_start = text.rfind('\n', dollar) + 1;
        if (const LineRuns::Run run = runs.at(line_start); run.copies > 0) {
            if (const std::optional<std::string> once = expand_file_placeholders(run.lines, dict)) {
                std::string& result = result_up_to(line_start);
                ensure_within_restore_bound(
                    saturating_sum(result.size(), saturating_product(run.copies, once->size())));
                ListedTextWriter writer({}, result);
                write_copies(writer, *once, run.copies, text.substr(line_start, run.end - line_start));
                copied = run.end;
            }
            dollar = find_marker(text, "$", run.end);
            continue;
        }
        // Most lines holding a '$' are other plugins' compact lines: told by
        // their first byte, without handing the line to the parser.
        if (!may_open_rust_go_line(text[line_start])) {
            const std::size_t line_feed = text.find('\n', dollar);
            if (line_feed == std::string_view::npos) break;
            dollar = find_marker(text, "$", line_feed + 1);
            continue;
        }
        const LineCut cut = *next_line_dropping_final_cr(text, line_start);
        if (std::optional<std::string> line = rewrite_rust_go_line(cut.line, expanding)) {
            std::string& result = result_up_to(line_start);
            result += *line;
            const std::size_t ending = line_start + cut.line.size();
            result.append(text.substr(ending, cut.next - ending));
            ensure_within_restore_bound(result.size());
            copied = cut.next;
        }
        dollar = find_marker(text, "$", cut.next);
    }
    if (!out) return std::nullopt;
    out->append(text.substr(copied));
    ensure_within_restore_bound(out->size());
    return out;
}

}  // namespace

std::optional<std::string> RustGoDescription::decompress(std::string_view text, const Dictionary& dict) {
    return expand_file_placeholders(text, dict);
}

}  // namespace zantibrel
