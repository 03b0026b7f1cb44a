// The Rust and Go plugin's compaction: blocks folded, lines rewritten, error codes counted, diagnostics kept in order.
#include "plugins/rust_go_plugin/rust_go_plugin.hpp"

#include <algorithm>
#include <array>
#include <unordered_map>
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
#include "core/line_runs/line_runs.hpp"
#include "core/restore_memo/written_copies.hpp"
#include "plugins/plugin_support/keep_shorter_text.hpp"
#include "plugins/plugin_support/line_feed_restore.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"
#include "plugins/rust_go_plugin/blocks.hpp"
#include "plugins/rust_go_plugin/diagnostic_frames.hpp"
#include "plugins/rust_go_plugin/parser.hpp"

namespace zantibrel {

namespace {

// Compared with the score per line: ten lines with one "error[E0308]" head (2) and one location
// (1) give 3 / 10, which just reaches it.
constexpr float kShareThreshold = 0.3f;
constexpr float kFullConfidence = 1.0f;
constexpr std::string_view kErrorHeadline = "error[E";

// The plural is required: "running 3 tests" opens a block, "running 1 test" does not.
bool is_cargo_test_start(std::string_view line) {
    return line.starts_with("running ") && line.find(" tests") != std::string_view::npos;
}

// Phase one: the cargo and go test blocks replaced by their summaries.
std::string fold_blocks(std::span<const std::string_view> lines) {
    // Each round either takes a whole block or copies one line, so the index moves on every time.
    // A copied line gets a line feed even where the input's last line had none, while a block's
    // text is added just as its folder wrote it.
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
        // Tried when neither cargo folder took anything, which includes a cargo folder that was
        // called and gave the block up.
        if (block.consumed == 0 && opens_go_test_block(line)) block = compress_go_test(lines, i);
        // Nothing consumed means a plain line; without this step of one the loop would stay on the
        // same line.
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

// The function holds the context by reference and must not outlive it.
FilePathRewrite tokenizing(const PluginContext& context) {
    return [&context](std::string_view file) { return context.tokenize_path(file); };
}

// Codes counted per line, in first-appearance order, then ordered by count
// (ties keep that order).
std::vector<std::pair<std::string_view, std::size_t>> count_error_codes(std::span<const std::string_view> lines) {
    // The codes are views into the lines, so the returned pairs are valid just as long as the text
    // behind the lines.
    std::vector<std::pair<std::string_view, std::size_t>> counts;
    std::unordered_map<std::string_view, std::size_t> index;
    for (const std::string_view line : lines) {
        const auto code = rustc_error_code(line);
        if (!code) continue;
        // The index keeps each code's position in counts. For a new code that is the present size,
        // the place where the next statement appends it; for a known one try_emplace leaves the
        // stored position alone.
        const auto [found, added] = index.try_emplace(*code, counts.size());
        if (added) counts.emplace_back(*code, 0);
        ++counts[found->second].second;
    }
    // Codes met as E0308, E0425, E0425 come out as E0425 with 2, then E0308 with 1. A plain sort
    // could swap codes of equal count.
    std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return counts;
}

}  // namespace

std::string extract_error_code_stats(std::span<const std::string_view> lines) {
    const auto counts = count_error_codes(lines);
    if (counts.empty()) return {};
    std::vector<std::string> items;
    for (const auto& [code, count] : counts) {
        items.push_back("error[" + std::string(code) + "] occurred " + std::to_string(count) + " times in this block");
    }
    return "[ERROR_STATS] " + join_with(items, "; ") + "\n";
}

std::string apply_advanced_compression(std::string_view text, const PluginContext& context) {
    const std::vector<std::string_view> lines = split_lines_dropping_final_cr(text);
    // The lines are views into the text, while the folded and rewritten texts own their bytes.
    // Folding runs first, so the line rewrite works on the summaries and the lines left over.
    const std::string folded = fold_blocks(lines);
    std::string located = rewrite_each_line(
        folded, [&context](std::string_view line) { return rewrite_rust_go_line(line, tokenizing(context)); });
    // Counted on the input's lines and not on the folded text, so codes inside a folded block are
    // included.
    std::string stats = extract_error_code_stats(lines);
    if (!stats.empty() && text.find(kErrorHeadline) != std::string_view::npos) {
        stats += leave_out_silent_diagnostic_lines(split_lines_dropping_final_cr(located));
        // With codes, the text that retain_first_error_line returns is what is measured against
        // the input, stats line included. Without codes the shorter text is chosen first and then
        // handed to retain_first_error_line.
        return keep_shorter_text(text, retain_first_error_line(text, std::move(stats)));
    }
    return retain_first_error_line(text, keep_shorter_text(text, std::move(located)));
}

// Confidence is the mean score per line. Heads score 2, so a slice of nothing but heads would
// reach 2 and is capped at 1. The early return for no lines avoids a division by zero.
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

// The first six are the literals that rust_go_line_score and its guards look for, so a change to
// what is scored there has to be carried over here.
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
    // Invariant: the result, once begun, stands for the text before this offset. Lines passed over
    // unchanged are not copied at once; the next rewritten line or the tail append brings them
    // along.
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
        // On the first line rfind finds no line feed and gives npos; adding 1 wraps it to 0, the
        // start of the text.
        const std::size_t line_start = text.rfind('\n', dollar) + 1;
        if (const LineRuns::Run run = runs.at(line_start); run.copies > 0) {
            // One copy of the repeated lines is restored by a call to this same function, then
            // written as often as the run has it.
            if (const std::optional<std::string> once = expand_file_placeholders(run.lines, dict)) {
                std::string& result = result_up_to(line_start);
                // The size is checked before the copies are written. The product and sum saturate,
                // so a huge run cannot wrap round to a small number and pass the check.
                ensure_within_restore_bound(
                    saturating_sum(result.size(), saturating_product(run.copies, once->size())));
                ListedTextWriter writer({}, result);
                write_copies(writer, *once, run.copies, text.substr(line_start, run.end - line_start));
                copied = run.end;
            }
            // The search goes on after the run whether or not it changed; an unchanged run stays
            // among the bytes still to be copied.
            dollar = find_marker(text, "$", run.end);
            continue;
        }
        // Most lines holding a '$' are other plugins' compact lines: told by
        // their first byte, without handing the line to the parser.
        if (!may_open_rust_go_line(text[line_start])) {
            const std::size_t line_feed = text.find('\n', dollar);
            // No line feed after the "$" means this was the last line, so nothing is left to look
            // at.
            if (line_feed == std::string_view::npos) break;
            dollar = find_marker(text, "$", line_feed + 1);
            continue;
        }
        const LineCut cut = *next_line_dropping_final_cr(text, line_start);
        if (std::optional<std::string> line = rewrite_rust_go_line(cut.line, expanding)) {
            std::string& result = result_up_to(line_start);
            result += *line;
            // The cut line lacks its ending, so the bytes from here to the next line, such as
            // "\r\n", are copied from the text to keep the ending as it was.
            const std::size_t ending = line_start + cut.line.size();
            result.append(text.substr(ending, cut.next - ending));
            ensure_within_restore_bound(result.size());
            copied = cut.next;
        }
        // Searching from the next line keeps a line with several "$" from being rewritten twice.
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
