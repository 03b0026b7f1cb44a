// Access lines read under a header: W3C extended logs and CSV exports.
#include "plugins/web_log_plugin/parser_w3c_csv.hpp"

#include <algorithm>

#include "base/utils/ascii.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/plugin_support/csv_line.hpp"
#include "plugins/plugin_support/text_helpers.hpp"
#include "plugins/web_log_plugin/classifiers.hpp"
#include "plugins/web_log_plugin/parser_dialects.hpp"

namespace zantibrel::web_log {

namespace {

// Reads log rows whose meaning comes from an earlier header line. A line is first tested as a
// header, which yields lowercased column names; later rows are split and looked up by the position
// of those names, so aliases must be written in lowercase. W3C rows split at blanks and match
// names exactly, while CSV rows split at commas and may fall back to partial names. No state is
// kept between calls: the caller holds the header and passes it with each row.
bool has_name(const FieldNames& names, std::string_view wanted) {
    return std::find(names.begin(), names.end(), wanted) != names.end();
}

bool any_name_contains(const FieldNames& names, std::string_view part) {
    return std::any_of(names.begin(), names.end(), [part](const std::string& name) { return contains(name, part); });
}

// A header has two fields or more, so a comma. Without a quote its fields
// are plain pieces of the line, and a name holds a word (none of which holds
// a comma or a blank) just when the line does: most lines are ruled out
// before they are split.
bool may_be_csv_header(std::string_view line) {
    if (line.find(',') == std::string_view::npos) return false;
    if (line.find('"') != std::string_view::npos) return true;
    const auto holds = [line](std::string_view word) { return contains_ignoring_ascii_case(line, word); };
    // The same condition as in csv_header, asked of the whole line. A word added there is needed
    // here too, or its headers are dropped before the split.
    return holds("message") || (holds("status") && (holds("method") || holds("request")));
}

// The field at the position of the first header name the test accepts,
// trying the aliases in order; none when that position is past the line.
template <class Accepts>
std::optional<std::optional<std::string>> value_by(const FieldNames& header, const std::vector<std::string>& fields,
                                                   Aliases aliases, Accepts accepts) {
    // Aliases form the outer loop, so their order outranks column order: with aliases "path",
    // "uri" and the header "uri,path", the second column is taken.
    for (const std::string_view alias : aliases) {
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (!accepts(header[i], alias)) continue;
            if (i < fields.size()) return std::optional<std::string>(fields[i]);
            // An engaged result holding nothing means the name exists but the row is too short. It
            // ends the search, unlike the nullopt below, which says that no name matched.
            return std::optional<std::string>();
        }
    }
    return std::nullopt;
}

// "time-taken" of IIS is whole milliseconds; the other flavours write seconds.
std::optional<std::uint64_t> w3c_duration(std::string_view source, const std::optional<std::string>& taken) {
    if (!taken) return std::nullopt;
    if (source == "IIS_W3C") return parse_unsigned_decimal(*taken);
    return parse_duration_ms(*taken);
}

// Expects lowercased names. The result also picks the unit of "time-taken" in w3c_duration, so the
// "IIS_W3C" spelling must agree in both places.
std::string_view w3c_flavour(const FieldNames& header) {
    const auto is_edge_field = [](const std::string& name) { return name.starts_with("x-edge-"); };
    if (std::any_of(header.begin(), header.end(), is_edge_field)) return "CloudFront";
    return has_name(header, "s-sitename") ? "IIS_W3C" : "W3C";
}

}  // namespace

std::optional<FieldNames> w3c_header(std::string_view line) {
    constexpr std::string_view marker = "#Fields:";
    const std::string_view rest = trim_start_unicode_space(line);
    if (!rest.starts_with(marker)) return std::nullopt;
    FieldNames names;
    for_each_unicode_word(rest.substr(marker.size()),
                          [&names](std::string_view name) { names.push_back(ascii_lower(name)); });
    // Every record needs both columns. The target column is not checked here, so a header without
    // one is accepted and its rows give no record.
    if (!has_name(names, "cs-method") || !has_name(names, "sc-status")) return std::nullopt;
    return names;
}

std::optional<FieldNames> csv_header(std::string_view line) {
    const std::string_view rest = trim_start_unicode_space(line);
    // A JSON line can hold commas, quotes and a "message" key, and would otherwise pass for a
    // header.
    if (rest.starts_with("[") || rest.starts_with("{")) return std::nullopt;
    if (!may_be_csv_header(line)) return std::nullopt;
    std::vector<std::string> fields = split_csv_line(line);
    // The comma found earlier may sit inside a quoted field, leaving one column.
    if (fields.size() <= 1) return std::nullopt;
    FieldNames names = lowercase_strings(fields);
    // Partial names count, so "log_message" or "response_status" qualifies, in line with the
    // partial lookup of csv_value.
    const bool wraps_messages = any_name_contains(names, "message");
    const bool names_requests = any_name_contains(names, "status") &&
                                (any_name_contains(names, "method") || any_name_contains(names, "request"));
    if (!wraps_messages && !names_requests) return std::nullopt;
    return names;
}

std::vector<std::string> split_w3c_line(std::string_view line) {
    std::vector<std::string> fields;
    for_each_unicode_word(line, [&fields](std::string_view field) { fields.emplace_back(field); });
    return fields;
}

// Exact names only, because W3C names contain one another: "time" is part of "time-taken" and
// "cs-uri" of "cs-uri-stem". A missing name and a short row both give none.
std::optional<std::string> w3c_value(const FieldNames& header, const std::vector<std::string>& fields,
                                     Aliases aliases) {
    return value_by(header, fields, aliases,
                    [](std::string_view name, std::string_view alias) { return name == alias; })
        .value_or(std::nullopt);
}

std::optional<std::string> csv_value(const FieldNames& header, const std::vector<std::string>& fields,
                                     Aliases aliases) {
    const auto exact =
        value_by(header, fields, aliases, [](std::string_view name, std::string_view alias) { return name == alias; });
    // All aliases are tried exactly before any partial match, so under "upstream_status,status"
    // the alias "status" takes the second column. An exact name past the row's end also stops
    // here.
    if (exact) return *exact;
    return value_by(header, fields, aliases,
                    [](std::string_view name, std::string_view alias) { return contains(name, alias); })
        .value_or(std::nullopt);
}

// Undoes only these five escapes, in uppercase hex, and turns each "+" into a blank:
// "Mozilla/5.0+(X11)" becomes "Mozilla/5.0 (X11)". Other escapes stay as written.
std::string compact_w3c_text(std::string_view text) {
    std::string out = replace_every(text, "%20", " ");
    out = replace_every(out, "%2F", "/");
    out = replace_every(out, "%3A", ":");
    out = replace_every(out, "%3F", "?");
    out = replace_every(out, "%3D", "=");
    std::replace(out.begin(), out.end(), '+', ' ');
    return out;
}

std::optional<AccessRecord> parse_w3c_record(std::string_view line, const FieldNames& header) {
    const std::vector<std::string> fields = split_w3c_line(line);
    // Surplus fields are tolerated and ignored; a shorter row is refused.
    if (fields.size() < header.size()) return std::nullopt;
    const auto w3c = [&](Aliases aliases) { return w3c_value(header, fields, aliases); };
    auto method = w3c({"cs-method"});
    auto status = w3c({"sc-status"});
    auto target = w3c({"cs-uri-stem", "cs-uri"});
    if (!method || !status || !target) return std::nullopt;
    // "-" marks an empty W3C field. The stem "/a" with the query "id=1" gives "/a?id=1".
    if (const auto query = w3c({"cs-uri-query"}); query && !query->empty() && *query != "-") {
        *target += '?';
        *target += *query;
    }
    AccessRecord record;
    record.source = w3c_flavour(header);
    record.time = compact_spaces(w3c({"date"}).value_or("") + " " + w3c({"time"}).value_or(""));
    record.ip = w3c({"c-ip", "client-ip", "x-forwarded-for"}).value_or("-");
    record.method = std::move(*method);
    record.path = path_from_url(*target);
    record.status = std::move(*status);
    record.bytes = w3c({"sc-bytes", "bytes"}).value_or("-");
    const auto referer = w3c({"cs(referer)"});
    record.referer = referer ? compact_w3c_text(*referer) : "-";
    const auto ua = w3c({"cs(user-agent)", "user-agent"});
    record.ua = ua ? compact_w3c_text(*ua) : "-";
    // The local status has been moved from, so the reason is taken from the record.
    record.reason = status_reason(record.status);
    record.duration_ms = w3c_duration(record.source, w3c({"time-taken"}));
    // The record borrows the line, which must outlive it.
    record.raw = RecordText::borrowed(line);
    return record;
}

std::optional<AccessRecord> parse_csv_record(std::string_view line, const FieldNames& header) {
    const std::vector<std::string> fields = split_csv_line(line);
    // Counts must agree exactly, since an unquoted comma inside a value would shift every later
    // column.
    if (fields.size() != header.size()) return std::nullopt;
    const auto value = [&](Aliases aliases) { return csv_value(header, fields, aliases); };
    // A message column decides the row: if its text is no access line, the row gives no record and
    // the separate columns are not tried.
    if (const auto message = value({"message", "log", "textpayload"})) {
        const std::string source = value({"provider", "cloud", "source"}).value_or("CSV");
        const auto time = value({"timestamp", "time"});
        // The message and time are locals, so the default temporary lifetime is needed here; only
        // the line may be borrowed.
        return parse_access_message(*message, source, time ? std::optional<std::string_view>(*time) : std::nullopt,
                                    line);
    }
    auto method = value({"method", "request_method", "clientrequestmethod"});
    const auto target = value({"path", "uri", "request_uri", "clientrequesturi", "url"});
    auto status = value({"status", "response_status", "edgeresponsestatus"});
    if (!method || !target || !status) return std::nullopt;
    AccessRecord record;
    record.source = value({"provider", "source"}).value_or("CSV_ACCESS");
    const auto time = value({"timestamp", "time"});
    record.time = time ? compact_time(*time) : "-";
    record.ip = value({"ip", "remote_addr", "client_ip", "clientip"}).value_or("-");
    record.method = std::move(*method);
    record.path = path_from_url(*target);
    record.status = std::move(*status);
    record.bytes = value({"bytes", "body_bytes_sent"}).value_or("-");
    record.referer = value({"referer", "http_referer"}).value_or("-");
    record.ua = value({"user_agent", "ua", "http_user_agent", "clientrequestuseragent"}).value_or("-");
    record.reason = status_reason(record.status);
    const auto duration = value({"request_time", "duration", "latency", "upstream_response_time"});
    // A number without a unit is seconds, so "0.25" gives 250. If the chosen column does not read,
    // the record has no duration and no further alias is tried.
    record.duration_ms = duration ? parse_duration_ms(*duration) : std::nullopt;
    record.raw = RecordText::borrowed(line);
    return record;
}

// Keeps order and count, so a name's index remains its column's index.
std::vector<std::string> lowercase_strings(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    out.reserve(texts.size());
    for (const std::string& text : texts) out.push_back(ascii_lower(text));
    return out;
}

}  // namespace zantibrel::web_log
