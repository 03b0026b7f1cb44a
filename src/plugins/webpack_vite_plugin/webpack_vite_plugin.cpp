// The webpack and Vite compaction: noise dropped, hashes replaced, modules and assets folded.
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/plugin_support/left_out_lines.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"
#include "plugins/plugin_support/suppressed_lines_note.hpp"
#include "plugins/webpack_vite_plugin/asset_table.hpp"
#include "plugins/webpack_vite_plugin/hmr_updates.hpp"
#include "plugins/webpack_vite_plugin/parser.hpp"
#include "plugins/webpack_vite_plugin/webpack_vite_plugin.hpp"

namespace zantibrel {

namespace {

using namespace webpack_vite;

constexpr std::size_t kSmallestCompactedSlice = 50;
constexpr std::size_t kLongestNoiseHashLine = 49;
constexpr std::size_t kFoldedTransformRun = 3;
constexpr std::size_t kFoldedBuiltRun = 5;
constexpr std::size_t kFoldedWarningBlock = 3;
constexpr std::size_t kFoldedModuleGroups = 3;
constexpr std::size_t kFoldedAssetTable = 3;

// Vite's start time, "ready in 320 ms": the words alone end "already in use".
constexpr std::string_view kReadyMarker = "ready in";
constexpr std::string_view kStrongMarkers[] = {"VITE v", kReadyMarker,       "computing gzip size",
                                               "Hash: ", "Version: webpack", "Child mini-css-extract-plugin"};
constexpr std::string_view kDistMarker = "dist/";
// What vite writes between an asset row's columns.
constexpr std::string_view kColumnBar = "\u2502";
constexpr std::string_view kDistFileKinds[] = {".js", ".css", ".map"};

// A word of at least 20 lower-case hexadecimal digits: a content hash.
const Regex& hash_pattern() {
    static const Regex pattern("[0-9a-f]{20,}");
    return pattern;
}

// Every whole-word hash of the text replaced by what `replacement` makes of it.
template <class Replacement>
std::string replace_hashes(std::string_view text, Replacement&& replacement) {
    std::string out;
    std::size_t copied = 0;
    while (const auto match = hash_pattern().find_whole_word(text, copied)) {
        const std::size_t begin = match->begin_in(text);
        out.append(text.substr(copied, begin - copied));
        out += replacement(match->whole());
        copied = match->end_in(text);
    }
    if (copied == 0) return std::string(text);
    out.append(text.substr(copied));
    return out;
}

// webpack's line of a group of modules: "modules by path ./src/ 954 bytes".
bool opens_module_group(std::string_view line) { return trim_unicode_space(line).starts_with("modules by path"); }

struct Walk {
    const std::vector<std::string_view>& lines;
    const PluginContext& context;
    BuildLogState state;
    std::string out;
    // The bundler's stats lines left out since the last line written.
    LeftOutLines noise{"build stats"};
    // A stats line the line after it stands under (indented deeper): kept
    // over that line where it stays as written, left out with the stats
    // where a fold stands for it.
    std::optional<std::string_view> held_heading{};

    // The output, with the note of the noise left out before the summary
    // about to be written.
    std::string& next_line() {
        leave_out_held_heading();
        noise.append_note(out);
        return out;
    }
    // The same before a line kept as written, under its heading.
    std::string& next_kept_line() {
        noise.append_note(out);
        if (held_heading) append_line(out, *held_heading);
        held_heading.reset();
        return out;
    }
    void leave_out_held_heading() {
        if (held_heading) noise.leave_out();
        held_heading.reset();
    }
    void write(std::string_view line) { (next_line() += line) += '\n'; }
    void write_kept(std::string_view line) { (next_kept_line() += line) += '\n'; }
    // Whether the line at `at` heads the one after it.
    bool heads_next(std::size_t at) const {
        return at + 1 < lines.size() && !is_blank(lines[at + 1]) && indentation(lines[at + 1]) > indentation(lines[at]);
    }
    void write_count(std::string_view before, std::size_t count, std::string_view after) {
        next_line() += before;
        out += std::to_string(count);
        out += after;
        out += '\n';
    }
    // A fold's summary, and the count of the lines it stands for in their
    // place: a summary excuses no line it does not count.
    void write_fold(std::string_view summary, std::size_t folded, std::string_view kind) {
        write(summary);
        (out += suppressed_lines_note(folded, kind)) += '\n';
    }
    bool holds(std::size_t index, bool (*kind)(std::string_view)) const {
        return index < lines.size() && kind(lines[index]);
    }
    // The current line and the lines of the kind directly after `at`, where
    // the current line counts as standing.
    std::size_t run_length(std::size_t at, bool (*kind)(std::string_view)) const {
        std::size_t count = 1;
        while (holds(at + count, kind)) ++count;
        return count;
    }

    // A run of two or more HMR lines, each maybe followed by the transformed
    // line of its update: the modules they name, and the lines counted.
    std::optional<std::size_t> fold_hmr(std::size_t at) {
        HmrUpdates updates;
        std::size_t end = at;
        while (holds(end, is_hmr_line)) {
            updates.add(lines[end++]);
            if (holds(end, is_transformed_line)) ++end;
        }
        if (updates.lines() < 2) return std::nullopt;
        write_fold(updates.summary(), end - at, "hmr update");
        return end;
    }

    std::optional<std::size_t> fold_warning_block(std::size_t at, std::string_view line) {
        const std::size_t count = run_length(at, is_warning_block_line);
        if (count < kFoldedWarningBlock) return std::nullopt;
        // The block's lines are written as they are, hashes included.
        write_kept(line);
        for (std::size_t k = 1; k < count; ++k) {
            classify_warning(state, lines[at + k]);
            write_kept(lines[at + k]);
        }
        return at + count;
    }

    // A group's line and the lines indented under it (its modules, the
    // groups within it): the groups counted, the lines counted where they stood.
    std::optional<std::size_t> fold_module_groups(std::size_t at, std::string_view line) {
        const std::size_t base = indentation(line);
        std::size_t count = 1;
        std::size_t groups = 1;
        while (at + count < lines.size() && indentation(lines[at + count]) > base && !is_blank(lines[at + count])) {
            if (opens_module_group(lines[at + count])) ++groups;
            ++count;
        }
        if (count < kFoldedModuleGroups) return std::nullopt;
        write_fold(fmt::format("[MODULES] {} module groups", groups), count, "module group");
        return at + count;
    }

    // A table of a file's sizes a row, under its header when it has one.
    std::optional<std::size_t> fold_asset_table(std::size_t at) {
        const bool headed = is_asset_header(lines[at]);
        AssetTotals totals(headed ? lines[at] : std::string_view{});
        std::size_t end = headed ? at + 1 : at;
        // A table's rows are written alike: each with the bar vite sets
        // between its columns, or none. A row written otherwise is another
        // tool's, and ends the table.
        std::optional<bool> barred;
        while (end < lines.size()) {
            const auto row = read_asset_row(lines[end]);
            const bool bars = contains(lines[end], kColumnBar);
            if (!row || barred.value_or(bars) != bars) break;
            barred = bars;
            totals.add(*row);
            ++end;
        }
        if (end - at < kFoldedAssetTable) return std::nullopt;
        write_fold(totals.summary(), end - at, "asset table");
        return end;
    }

    std::optional<std::size_t> fold_run(std::size_t at, bool (*kind)(std::string_view), std::size_t least,
                                        std::string_view what) {
        const std::size_t count = run_length(at, kind);
        if (count < least) return std::nullopt;
        write_count("[MODULES] ", count, what);
        return at + count;
    }

    void write_with_hashes_interned(std::string_view line) {
        if (context.dict_manager() == nullptr) return write_kept(line);
        next_kept_line() += replace_hashes(line, [&](std::string_view hash) { return context.intern_macro(hash); });
        out += '\n';
    }

    // The index after what the line at `index` wrote or dropped.
    std::size_t step(std::size_t index) {
        const std::string_view line = lines[index];
        const std::string_view trimmed = trim_unicode_space(line);
        if (is_bundler_noise_line(trimmed)) {
            leave_out_held_heading();
            if (heads_next(index)) {
                held_heading = line;
            } else {
                noise.leave_out();
            }
            return index + 1;
        }
        classify_error(state, line);
        classify_warning(state, line);
        const std::size_t at = index;
        if (is_hmr_line(line)) {
            if (const auto next = fold_hmr(at)) return *next;
        }
        if (is_warning_block_line(line)) {
            if (const auto next = fold_warning_block(at, line)) return *next;
        }
        if (opens_module_group(line)) {
            if (const auto next = fold_module_groups(at, line)) return *next;
        }
        if (const auto next = fold_asset_table(at)) return *next;
        if (is_transformed_line(line)) {
            if (const auto next = fold_run(at, is_transformed_line, kFoldedTransformRun, " modules transformed")) {
                return *next;
            }
        }
        if (is_built_module_line(line)) {
            if (const auto next = fold_run(at, is_built_module_line, kFoldedBuiltRun, " modules built")) return *next;
        }
        write_with_hashes_interned(line);
        return at + 1;
    }
};

}  // namespace

bool is_bundler_noise_line(std::string_view trimmed) {
    return trimmed.starts_with("Version: webpack") ||
           (trimmed.starts_with("Time:") && !contains(trimmed, "compiled")) || trimmed.starts_with("Built at:") ||
           (trimmed.starts_with("Hash:") && trimmed.size() <= kLongestNoiseHashLine);
}

void classify_error(BuildLogState& state, std::string_view line) {
    if (contains(line, "ERROR in") || contains(line, "Module parse failed")) ++state.error_lines;
}

void classify_warning(BuildLogState& state, std::string_view line) {
    if (contains(line, "warning:") || contains(line, "\u26A0\uFE0F")) ++state.warning_lines;
}

std::optional<std::string> build_summary_line(const BuildLogState& state) {
    if (state.error_lines == 0 && state.warning_lines == 0) return std::nullopt;
    std::string line = "[BUILD_SUMMARY] ";
    if (state.error_lines > 0) line += std::to_string(state.error_lines) + " errors";
    if (state.error_lines > 0 && state.warning_lines > 0) line += ", ";
    if (state.warning_lines > 0) line += std::to_string(state.warning_lines) + " warnings";
    // The lines counted are this slice's: a build cut by another voice's
    // lines gives a count in each part.
    return line + " in this block";
}

std::string compact_build_output(std::string_view text, const PluginContext& context) {
    const std::vector<std::string_view> lines = split_lines_crlf_or_lf(text);
    Walk walk{lines, context, {}, {}};
    walk.out.reserve(text.size());
    for (std::size_t index = 0; index < lines.size();) index = walk.step(index);
    walk.noise.append_note(walk.out);
    if (const auto summary = build_summary_line(walk.state)) walk.write(*summary);
    return std::move(walk.out);
}

namespace {

// A marker counts where it opens a word, and Vite's start time where a
// number follows it.
bool holds_marker(std::string_view text, std::string_view marker) {
    for (std::size_t at = text.find(marker); at != std::string_view::npos; at = text.find(marker, at + 1)) {
        if (at > 0 && is_ascii_word_char(text[at - 1])) continue;
        if (marker != kReadyMarker) return true;
        const std::size_t after = at + marker.size();
        if (after + 1 < text.size() && text[after] == ' ' && is_ascii_digit(text[after + 1])) return true;
    }
    return false;
}

}  // namespace

Detection WebpackViteDescription::detect(const SliceInput& slice) {
    const std::string_view text = slice.text();
    for (const std::string_view marker : kStrongMarkers) {
        if (holds_marker(text, marker)) return {true, 0.9f};
    }
    if (contains(text, kDistMarker)) {
        for (const std::string_view kind : kDistFileKinds) {
            if (contains(text, kind)) return {true, 0.7f};
        }
    }
    return {false, 0.9f};
}

DetectLiterals WebpackViteDescription::detect_literals() {
    DetectLiterals literals;
    literals.exact.assign(std::begin(kStrongMarkers), std::end(kStrongMarkers));
    literals.exact.push_back(kDistMarker);
    return literals;
}

std::optional<PluginOutput> WebpackViteDescription::compress(const SliceInput& slice, const PluginContext& context) {
    const std::string_view text = slice.text();
    if (text.size() < kSmallestCompactedSlice) return text_output(NAME, std::string(text));
    return shorter_text_output(NAME, text, compact_build_output(text, context));
}

std::string WebpackViteDescription::normalize(std::string_view text) {
    static const Regex time_pattern(unicode_pattern("\\d+ms|\\d+\\.\\d+s"));
    const std::string hashless = replace_hashes(text, [](std::string_view) { return std::string_view("[HASH]"); });
    return time_pattern.replace_all(hashless, "[TIME]");
}

}  // namespace zantibrel
