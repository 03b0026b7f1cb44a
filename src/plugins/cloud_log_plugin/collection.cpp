// cloud_log's collection: telling each line's role and gathering the records of a text.

#include "plugins/cloud_log_plugin/collection.hpp"

#include <algorithm>
#include <array>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/cloud_log_plugin/parser.hpp"
#include "plugins/cloud_log_plugin/parser_table.hpp"
#include "plugins/cloud_log_plugin/parser_table_cells.hpp"
#include "plugins/cloud_log_plugin/record_lines.hpp"
#include "base/utils/error_words.hpp"

namespace zantibrel::cloud_log {

namespace {

// Gives each line of a text a role and gathers the records. For each line the shared state is
// updated first, then blanks, table noise and passed-over JSON are sorted out, and only what
// remains is parsed as a record. Column headers and the provider hint live in that state and shape
// how later rows are read, so lines must come in text order. The collection keeps records and
// other lines in separate vectors, while its body lists kinds and indices in the order the lines
// stood.
struct PipeLineHint {
    std::string_view word;  // lower case
    std::string_view provider;
};

// Words of a table line that name the provider of the rows to come; the
// first that occurs wins.
constexpr std::array<PipeLineHint, 8> PIPE_LINE_HINTS = {{
    {"timegenerated", "azure"},
    {"logmessage", "azure"},
    {"__time__", "aliyun"},
    {"__source__", "aliyun"},
    {"logsetname", "tencent"},
    {"tencent", "tencent"},
    {"loggroupname", "huawei"},
    {"log_content", "huawei"},
}};

// The order of the table decides, not the place in the line: a line with both "LogGroupName" and
// "LogMessage" gives azure, as "logmessage" stands earlier in the array. The generic answer needs
// both of its words and comes last, so a specific name wins over it.
std::optional<std::string_view> pipe_line_provider(std::string_view t) {
    for (const PipeLineHint& hint : PIPE_LINE_HINTS) {
        if (contains_ignoring_ascii_case(t, hint.word)) return hint.provider;
    }
    if (contains_ignoring_ascii_case(t, "timestamp") && contains_ignoring_ascii_case(t, "message")) {
        return kProviderGeneric;
    }
    return std::nullopt;
}

// The state keeps its hint as a string of its own, so the view is copied; none stays none.
std::optional<std::string> owned(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    return std::string(*text);
}

std::optional<CloudRecord> parse_pipe_record_with_headers(const HeaderCells& headers, std::string_view t) {
    const std::optional<HeaderCells> cells = split_pipe_cells(t);
    // A row needs two cells, or one where the header itself has a single column: with five headers
    // a row of one cell is refused, with one header it is accepted.
    if (!cells || cells->size() < std::min<std::size_t>(2, headers.size())) return std::nullopt;
    std::optional<std::string> message = pick_field_by_header_names(headers, *cells, MESSAGE_HEADER_ALIASES);
    if (!message) return std::nullopt;
    CloudRecord record;
    // The headers' provider wins; the row's own text is consulted only when they name none.
    const std::optional<std::string_view> by_headers = infer_provider_from_headers(headers);
    record.provider = by_headers ? std::string(*by_headers) : std::string(infer_provider(t));
    // Only the message is required. A missing time becomes empty text, while a missing source or
    // level stays none.
    record.time = pick_field_by_header_names(headers, *cells, TIME_HEADER_ALIASES).value_or(std::string());
    record.source = pick_field_by_header_names(headers, *cells, SOURCE_HEADER_ALIASES);
    record.level = pick_field_by_header_names(headers, *cells, LEVEL_HEADER_ALIASES);
    record.message = merge_structured_message_fields(headers, *cells, *message);
    return record;
}

}  // namespace

// A result of none means the line still has to be classified, though the provider hint may already
// have changed.
std::optional<CloudLineRole> update_collect_state_from_line(std::string_view t, CloudCollectState& state) {
    if (is_cloud_command_line(t)) return CloudLineRole::Command;
    if (std::optional<HeaderCells> header = parse_csv_header(t)) {
        // The hint is read before the header is moved into the state. It is overwritten even with
        // none, so a new header clears the provider of an earlier table.
        state.provider_hint = owned(infer_provider_from_headers(*header));
        state.csv_headers = std::move(header);
        return CloudLineRole::Header;
    }
    // Lines without a pipe stop here, so a provider's name in plain text does not touch the hint.
    if (!contains(t, "|")) return std::nullopt;
    if (std::optional<HeaderCells> cells = split_pipe_cells(t); cells && names_time_and_message_columns(*cells)) {
        state.provider_hint = owned(infer_provider_from_headers(*cells));
        state.pipe_headers = std::move(cells);
        return CloudLineRole::Header;
    }
    // Unlike a header, a pipe line that names no provider leaves the earlier hint in place.
    if (std::optional<std::string_view> provider = pipe_line_provider(t)) state.provider_hint = std::string(*provider);
    return std::nullopt;
}

// A cheap look at the first byte that spares most parsing work. Under a CSV header it lets
// everything through, as a row there may start with any character.
bool may_begin_cloud_record(std::string_view t, bool under_csv_header) {
    if (under_csv_header) return true;
    if (t.empty()) return false;
    const auto first = static_cast<unsigned char>(t.front());
    return first == '{' || first == '|' || first == '[' || is_ascii_digit(first) || first >= 0x80;
}

std::optional<CloudRecord> try_collect_record_from_line(const CloudCollectState& state, std::string_view raw,
                                                        std::string_view t) {
    if (!may_begin_cloud_record(t, state.csv_headers.has_value())) return std::nullopt;
    // The table's own columns are tried first. A row that does not fit them, by too few cells or
    // no message, still goes to the general parser.
    if (state.pipe_headers) {
        if (std::optional<CloudRecord> record = parse_pipe_record_with_headers(*state.pipe_headers, t)) return record;
    }
    return parse_cloud_record(raw, state.csv_headers);
}

// The hint only fills in for the generic provider; one that the record was read with stays.
void apply_provider_hint(CloudRecord& record, const std::optional<std::string>& hint) {
    if (hint && record.provider == kProviderGeneric) record.provider = *hint;
}

CloudLineRole classify_cloud_line(std::string_view raw, CloudCollectState& state, std::optional<CloudRecord>& record,
                                  JsonLines json_lines) {
    // Callers may reuse the same optional from line to line, so an earlier record must not show
    // through when this line has none.
    record.reset();
    const std::string_view t = trim_unicode_space(raw);
    // This comes before the noise test so that a header row sets the columns for the rows below it
    // even where it would also pass for noise.
    if (const std::optional<CloudLineRole> role = update_collect_state_from_line(t, state)) return *role;
    if (t.empty()) return CloudLineRole::Blank;
    // A row that reports an error is kept even when it looks like a header.
    if (is_table_noise(t) && !holds_error_word(t)) return CloudLineRole::Noise;
    // Taking the first character relies on the blank test above having returned for empty text.
    if (json_lines == JsonLines::PassedOver && t.front() == '{') return CloudLineRole::PassedOver;
    record = try_collect_record_from_line(state, raw, t);
    // A record whose compact forms would lose an error is no record to
    // reduce: it stays in place as written.
    if (record && record->names_a_left_out_error) record.reset();
    if (!record) return CloudLineRole::Other;
    apply_provider_hint(*record, state.provider_hint);
    return CloudLineRole::Record;
}

CloudCollection collect_cloud_records(std::string_view text) {
    CloudCollection collection;
    // A JSON record stays as written unless an access summary counts it, and
    // a summary is made only where every record is an access line: past a
    // record that is none, JSON lines need no reading.
    JsonLines json_lines = JsonLines::Read;
    walk_cloud_lines(text, json_lines, [&](const LinePiece& piece, CloudLineRole role, CloudRecord* record) {
        switch (role) {
            case CloudLineRole::Command:
                collection.saw_tool_line = true;
                collection.command_lines.emplace_back(piece.content);
                break;
            case CloudLineRole::Header:
                collection.saw_tool_line = true;
                collection.body.push_back({CollectedKind::frame});
                break;
            case CloudLineRole::Record:
                // The first record that is no access line switches this for good, and later
                // records then skip the access parse: if the third of ten fails, the last seven
                // are not tried.
                if (json_lines == JsonLines::Read && !parse_access_record(*record)) {
                    json_lines = JsonLines::PassedOver;
                }
                // The index is the size before the push, which is the place the record takes on
                // the next line. Swapping the two would make each entry point one past its record.
                collection.body.push_back({CollectedKind::record, collection.records.size()});
                collection.records.push_back(std::move(*record));
                break;
            // Passed-over JSON joins the other lines, so it keeps its place in the body and its
            // text as written.
            case CloudLineRole::PassedOver:
            case CloudLineRole::Other:
                collection.body.push_back({CollectedKind::other, collection.other_lines.size()});
                collection.other_lines.emplace_back(piece.content);
                break;
            case CloudLineRole::Noise:
                collection.body.push_back({CollectedKind::frame});
                break;
            case CloudLineRole::Blank:
                break;
        }
    });
    return collection;
}

// All or nothing: one record that is no access line gives none for the whole span. An empty span
// gives an empty vector rather than none, so a caller has to check the size as well.
std::optional<std::vector<CloudAccessRecord>> collect_strict_access_records(std::span<const CloudRecord> records) {
    std::vector<CloudAccessRecord> access;
    access.reserve(records.size());
    for (const CloudRecord& record : records) {
        std::optional<CloudAccessRecord> line = parse_access_record(record);
        if (!line) return std::nullopt;
        access.push_back(std::move(*line));
    }
    return access;
}

}  // namespace zantibrel::cloud_log
