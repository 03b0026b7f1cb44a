// cloud_log's collection state and line roles: what the lines read so far tell of the next.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/utils/line_rules.hpp"
#include "plugins/cloud_log_plugin/access_lines.hpp"
#include "plugins/cloud_log_plugin/types.hpp"

namespace zantibrel::cloud_log {

// What the lines read so far tell about the lines that follow.
struct CloudCollectState {
    std::optional<HeaderCells> csv_headers;
    std::optional<HeaderCells> pipe_headers;
    std::optional<std::string> provider_hint;
};

// What a line of cloud tool output turned out to be.
enum class CloudLineRole {
    Command,  // an echoed log command
    Header,   // a CSV or pipe header line: feeds the state, no content
    Noise,    // a table border or header-like row
    Blank,
    Record,
    Other,
    PassedOver,  // a line opening with "{", not read: a JSON record stays as written
};

// What a line of the collection is: a record, another line, or a line of a
// table's frame (a header or border), which is counted where it stood.
enum class CollectedKind { record, other, frame };

// One line of the collection, in input order.
struct CollectedLine {
    CollectedKind kind = CollectedKind::other;
    std::size_t index = 0;  // into records or other_lines
};

struct CloudCollection {
    std::vector<std::string> command_lines;
    std::vector<CloudRecord> records;
    std::vector<std::string> other_lines;
    // Records and other lines interleaved as they stood.
    std::vector<CollectedLine> body;
    // A command or header line was met: the text is cloud tool output.
    bool saw_tool_line = false;
};

// Whether the lines that open with "{" are read as JSON records, or passed
// over as other lines where a JSON record would stay as written all the same.
enum class JsonLines { Read, PassedOver };

// Reads one line (raw, without its line break) into the state and tells its
// role; a record is returned through `record`.
CloudLineRole classify_cloud_line(std::string_view raw, CloudCollectState& state, std::optional<CloudRecord>& record,
                                  JsonLines json_lines);

// Calls `visit(line piece, role, record or nullptr)` for every line of the
// text; the piece's content is the raw line without its line break. Each
// line is read as `json_lines` says when it is reached.
template <class Visit>
void walk_cloud_lines(std::string_view text, const JsonLines& json_lines, Visit&& visit);

// The command lines, records and other lines of a text. JSON lines are read
// as records while every record before them is an access line; past one that
// is none, they are other lines.
CloudCollection collect_cloud_records(std::string_view text);

// Reads a trimmed line into the state: Command or Header when the line is
// one (a header replaces the header of its kind and the provider hint), none
// otherwise (a table line may still name a provider for the lines to come).
std::optional<CloudLineRole> update_collect_state_from_line(std::string_view t, CloudCollectState& state);

// Whether a trimmed line may be a record by its first byte: a JSON "{", a
// table "|", a bracketed "[" or a digit of a time stamp (non-ASCII digits
// included); under a CSV header every line may be a row.
bool may_begin_cloud_record(std::string_view t, bool under_csv_header);

// The record of a line: a pipe row under the current pipe header, else
// whatever the record parsers make of the raw line.
std::optional<CloudRecord> try_collect_record_from_line(const CloudCollectState& state, std::string_view raw,
                                                        std::string_view t);

// A record of the generic provider takes the hint's provider.
void apply_provider_hint(CloudRecord& record, const std::optional<std::string>& hint);

// The access records of all records, or none as soon as one is no access line.
std::optional<std::vector<CloudAccessRecord>> collect_strict_access_records(std::span<const CloudRecord> records);

template <class Visit>
void walk_cloud_lines(std::string_view text, const JsonLines& json_lines, Visit&& visit) {
    CloudCollectState state;
    std::optional<CloudRecord> record;
    for_each_line_piece(text, [&](const LinePiece& piece) {
        const CloudLineRole role = classify_cloud_line(piece.content, state, record, json_lines);
        visit(piece, role, record ? &*record : nullptr);
    });
}

}  // namespace zantibrel::cloud_log
