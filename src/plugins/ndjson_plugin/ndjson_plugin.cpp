// The NDJSON plugin's compactions: a go test stream summarised, any other stream cut to its ends and errors.
#include "plugins/ndjson_plugin/ndjson_plugin.hpp"

#include <algorithm>
#include <span>
#include <vector>

#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/ndjson_plugin/go_test_summary.hpp"
#include "plugins/ndjson_plugin/parser.hpp"
#include "plugins/ndjson_plugin/record_services.hpp"
#include "plugins/plugin_support/placeholder_restore.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"
#include "plugins/plugin_support/rest_as_written.hpp"
#include "plugins/plugin_support/json_error_members.hpp"

namespace zantibrel {

namespace {

constexpr float kObjectShareThreshold = 0.8f;
constexpr float kGoTestConfidence = 0.95f;
constexpr float kNdjsonConfidence = 0.85f;
constexpr std::size_t kKeptLinesEachEnd = 5;

bool is_object_line(std::string_view line) {
    const std::string_view trimmed = trim_unicode_space(line);
    return !trimmed.empty() && trimmed.front() == '{' && trimmed.back() == '}';
}

// Where a command's stream ends: past its last object line. What follows is
// no record of it but another tool's output.
std::size_t stream_end(std::string_view text) {
    std::size_t end = 0;
    for_each_line_piece(text, [&](const LinePiece& piece) {
        if (is_object_line(piece.content))
            end = static_cast<std::size_t>(piece.raw.data() - text.data()) + piece.raw.size();
    });
    return end;
}

// A line of the stream's own: a record, or a blank line between records.
// Any other is another tool's, which stands among them as written.
bool is_stream_line(std::string_view line) { return is_object_line(line) || trim_unicode_space(line).empty(); }

// One service's lines: of its own lines, the first and last five kept and
// those between kept where they report an error, the others counted where
// they stood; another tool's line among them stays as written, and the
// service's own lines are counted alike around it.
void keep_service_ends(std::span<const std::string_view> lines, std::vector<std::string>& kept) {
    const auto own = static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), is_stream_line));
    if (own <= 2 * kKeptLinesEachEnd) {
        kept.insert(kept.end(), lines.begin(), lines.end());
        return;
    }
    std::size_t truncated = 0;
    const auto count_truncated = [&] {
        if (truncated > 0) kept.push_back("... " + std::to_string(truncated) + " lines truncated ...");
        truncated = 0;
    };
    std::size_t seen = 0;
    for (const std::string_view line : lines) {
        const bool at_an_end = !is_stream_line(line) || seen < kKeptLinesEachEnd || seen >= own - kKeptLinesEachEnd;
        if (is_stream_line(line)) ++seen;
        if (!at_an_end && !json_line_names_an_error(line)) {
            ++truncated;
            continue;
        }
        count_truncated();
        kept.emplace_back(line);
    }
    count_truncated();
}

}  // namespace

std::string compress_generic_ndjson(std::string_view text) {
    const std::vector<std::string_view> lines = split_lines_dropping_final_cr(text);
    if (lines.size() <= 2 * kKeptLinesEachEnd) return std::string(text);
    // Each service's records are cut on their own: one service's ends are
    // not another's, and the records of the next are no middle of the first.
    std::vector<std::size_t> ends = service_starts(lines);
    ends.push_back(lines.size());
    std::vector<std::string> kept;
    std::size_t start = 0;
    for (const std::size_t end : ends) {
        keep_service_ends(std::span(lines).subspan(start, end - start), kept);
        start = end;
    }
    return join_lines(kept);
}

std::string summarize_go_test_stream(std::string_view text, const PluginContext& context, const NdjsonConfig& config) {
    const GoTestStream stream = read_go_test_stream(text);
    // Lines between the events are no test's: the report stands for the
    // events alone, and every other line comes back as written.
    std::vector<std::string> lines(stream.lines_before.begin(), stream.lines_before.end());
    lines.push_back(render_go_test_summary(aggregate_go_test_events(stream.events, config.capture_test_output),
                                           stream.lines_read, context, config.max_output_lines_per_test,
                                           config.capture_test_output));
    lines.insert(lines.end(), stream.lines_after.begin(), stream.lines_after.end());
    return join_lines(lines);
}

Detection NdjsonDescription::detect(const SliceInput& slice) {
    const std::string_view trimmed = trim_unicode_space(slice.text());
    std::size_t lines = 0;
    std::size_t objects = 0;
    for_each_line_piece(trimmed, [&](const LinePiece& piece) {
        ++lines;
        if (is_object_line(piece.content)) ++objects;
    });
    if (lines < 2) return {};
    const float share = static_cast<float>(objects) / static_cast<float>(lines);
    if (share < kObjectShareThreshold) return {false, share};
    return {true, is_go_test_json(trimmed) ? kGoTestConfidence : kNdjsonConfidence};
}

// Each command's output is read on its own: a go test stream summarised (its
// reader gives back the lines after its events), any other cut up to its
// last record, the lines after it as written.
std::optional<PluginOutput> NdjsonDescription::compress(const SliceInput& slice, const PluginContext& context) const {
    const auto compact_stream = [&](std::string_view text) {
        if (config.summarize_go_test_events && is_go_test_json(text)) {
            return summarize_go_test_stream(text, context, config);
        }
        const std::size_t end = stream_end(text);
        return followed_as_written(compress_generic_ndjson(text.substr(0, end)), text.substr(end));
    };
    return shorter_text_output(NAME, slice.text(), compact_each_command_output(slice.text(), compact_stream));
}

RestoreDescription NdjsonDescription::restore_description() {
    return RestoreDescription::line_by_line({RestoreKind::placeholder_expansion, {}, {"$P", "$M"}, false});
}

std::optional<std::string> NdjsonDescription::decompress(std::string_view text, const Dictionary& dict) {
    return restore_path_and_macro_tokens(text, dict);
}

}  // namespace zantibrel
