// cloud_log's compactors (records, access summaries, CSV exports) and the plugin's description functions.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/utils/unicode_space.hpp"
#include "plugins/cloud_log_plugin/access_summary.hpp"
#include "plugins/cloud_log_plugin/cloud_log_plugin.hpp"
#include "plugins/cloud_log_plugin/collection.hpp"
#include "plugins/cloud_log_plugin/detect_hints.hpp"
#include "plugins/cloud_log_plugin/multiline_csv.hpp"
#include "plugins/cloud_log_plugin/record_lines.hpp"
#include "plugins/plugin_support/counted_lines.hpp"
#include "plugins/plugin_support/json_error_members.hpp"
#include "plugins/plugin_support/left_out_lines.hpp"
#include "plugins/plugin_support/log_vocabulary.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"
#include "plugins/plugin_support/rest_as_written.hpp"
#include "plugins/plugin_support/suppressed_lines_note.hpp"

namespace zantibrel {

namespace cloud_log {

namespace {

// The grouped access lines, when every record is an access line and there
// are at least two.
std::optional<std::string> try_render_access_summary(std::span<const CloudRecord> records) {
    std::optional<std::vector<CloudAccessRecord>> access = collect_strict_access_records(records);
    if (!access || access->size() < 2) return std::nullopt;
    std::string out;
    for (const AccessGroup& group : group_access_records(std::move(*access))) {
        if (std::optional<std::string> line = format_access_summary_line(group)) out.append(*line);
    }
    return out;
}

// A table's frame lines are counted where they stood.
constexpr std::string_view kFrameKind = "table frame";

// Other lines that report an error still follow the grouped access lines:
// among them the JSON records whose members name one. The rest, and the
// table's frame, are counted where they stood among them.
void append_error_lines(std::string& out, const CloudCollection& collection) {
    CountedLines lines;
    for (const CollectedLine& line : collection.body) {
        if (line.kind == CollectedKind::frame) {
            lines.leave_out(kFrameKind);
        } else if (line.kind == CollectedKind::other) {
            const std::string& other = collection.other_lines[line.index];
            if (json_line_names_an_error(other)) {
                lines.keep(other);
            } else {
                lines.leave_out("other");
            }
        }
    }
    for (const std::string& line : std::move(lines).take()) out.append(line).push_back('\n');
}

// Record lines and other lines in the order they stood. A record repeating
// an earlier one is left out, also across other lines, and counted where it
// stood, as is a table's frame.
void append_body_in_order(std::string& out, const CloudCollection& collection) {
    CloudRecordLines record_lines;
    LeftOutLines frame(kFrameKind);
    for (const CollectedLine& line : collection.body) {
        switch (line.kind) {
            case CollectedKind::frame:
                record_lines.append_repeats_note(out);
                frame.leave_out();
                break;
            case CollectedKind::record:
                frame.append_note(out);
                record_lines.append(out, collection.records[line.index]);
                break;
            case CollectedKind::other:
                frame.append_note(out);
                record_lines.append_repeats_note(out);
                out.append(collection.other_lines[line.index]).push_back('\n');
                break;
        }
    }
    frame.append_note(out);
    record_lines.append_repeats_note(out);
}

// Whether a record reports an error by its level: the level read with it,
// or, where its message is a JSON payload, the payload's own members (its
// level, status or error). Its time and source tell where it happened.
bool reports_an_error(const CloudRecord& record) {
    if (record.level && is_error_level(*record.level)) return true;
    const std::string_view message = trim_unicode_space(record.message);
    return message.starts_with('{') && json_line_names_an_error(message);
}

// What a line becomes in a preprocessed chunk, none when it goes: header
// lines and table noise go (counted where they stood), a record becomes its
// message unless its level is an error's, which keeps the line whole; every
// other line (a JSON record among them, whose members are content) stays.
std::optional<std::string_view> preprocessed_line(std::string_view raw, CloudLineRole role, const CloudRecord* record) {
    switch (role) {
        case CloudLineRole::Header:
        case CloudLineRole::Noise:
            return std::nullopt;
        case CloudLineRole::Record:
            if (reports_an_error(*record)) return raw;
            return trim_end_unicode_space(record->message);
        case CloudLineRole::Command:
        case CloudLineRole::Blank:
        case CloudLineRole::Other:
        case CloudLineRole::PassedOver:
            break;
    }
    return raw;
}

std::string_view line_ending(const LinePiece& piece) { return piece.raw.substr(piece.content.size()); }

}  // namespace

std::optional<std::string> render_multiline_csv_records(std::string_view text) {
    const std::optional<std::vector<CloudRecord>> records = read_multiline_csv_records(text);
    if (!records) return std::nullopt;
    // The export's header line goes, counted where it stood.
    std::string out = suppressed_lines_note(1, kFrameKind) + "\n";
    append_cloud_meta_line(out, *records);
    append_cloud_record_messages(out, *records);
    return out;
}

std::string compress_cloud_records(std::string_view text) {
    if (std::optional<std::string> rendered = render_multiline_csv_records(text)) return std::move(*rendered);
    CloudCollection collection = collect_cloud_records(text);
    if (collection.records.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    append_lines_with_newline(out, collection.command_lines);
    if (std::optional<std::string> summary = try_render_access_summary(collection.records)) {
        out.append(*summary);
        append_error_lines(out, collection);
        return out;
    }
    append_cloud_meta_line(out, collection.records);
    append_body_in_order(out, collection);
    return out;
}

}  // namespace cloud_log

DetectLiterals CloudLogDescription::detect_literals() {
    // Below the hints, only lines that parse lift the score to a match, and
    // every parsed line holds one of the first four bytes: a date's "-", a
    // JSON "{", a table "|" or a CSV ",".
    std::vector<std::string_view> literals = {"-", "{", "|", ","};
    const std::span<const std::string_view> hints = cloud_log::command_and_field_hint_texts();
    literals.insert(literals.end(), hints.begin(), hints.end());
    return {std::move(literals), {}};
}

// Each command's output is read on its own, so its command line stays where
// it stood.
std::optional<PluginOutput> CloudLogDescription::compress(const SliceInput& slice, const PluginContext& /*context*/) {
    return shorter_text_output(NAME, slice.text(),
                               compact_each_command_output(slice.text(), cloud_log::compress_cloud_records));
}

std::optional<std::string> CloudLogDescription::preprocess(std::string_view input) {
    using namespace cloud_log;
    if (!is_cloud_tool_output(input)) return std::nullopt;
    // The replacement is begun at the first line that changes, so a chunk
    // that stays as it is costs no copy.
    std::optional<std::string> out;
    bool holds_record = false;
    // The header and border lines that go are counted where they stood, the
    // note ending as the last of them did.
    LeftOutLines table_frame("table frame");
    std::string_view frame_ending;
    const auto end_frame_run = [&] {
        if (std::optional<std::string> note = table_frame.take_note()) out->append(*note).append(frame_ending);
    };
    const auto rewrite = [&](const LinePiece& piece, CloudLineRole role, const CloudRecord* record) {
        if (role == CloudLineRole::Record) holds_record = true;
        const std::optional<std::string_view> content = preprocessed_line(piece.content, role, record);
        if (!out && content == piece.content) return;
        if (!out) {
            out.emplace();
            out->reserve(input.size());
            out->append(input.substr(0, static_cast<std::size_t>(piece.raw.data() - input.data())));
        }
        if (!content) {
            table_frame.leave_out();
            frame_ending = line_ending(piece);
            return;
        }
        end_frame_run();
        out->append(*content).append(line_ending(piece));
    };
    // A JSON record stays as written in a preprocessed chunk: its line need
    // not be read.
    walk_cloud_lines(input, JsonLines::PassedOver, rewrite);
    if (out) end_frame_run();
    // An unchanged chunk is no replacement: the passes end and the plugins
    // after this one get their turn.
    if (!holds_record || !out || *out == input) return std::nullopt;
    return out;
}

}  // namespace zantibrel
