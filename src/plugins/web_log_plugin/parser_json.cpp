#include "plugins/web_log_plugin/parser_json.hpp"

#include <limits>

#include "base/json/simple_json_object.hpp"
#include "plugins/plugin_support/text_helpers.hpp"
#include "plugins/web_log_plugin/classifiers.hpp"
#include "plugins/web_log_plugin/parser_dialects.hpp"

namespace zantibrel::web_log {

namespace {

const JsonNode* at_path(const JsonNode& value, JsonKeyPath path) {
    const JsonNode* node = &value;
    for (const std::string_view key : path) {
        if (node->kind != JsonNode::Kind::Object) return nullptr;
        node = node->member(key);
        if (node == nullptr) return nullptr;
    }
    return node;
}

// The first of the keys of the object whose lookup finds a value.
template <class Lookup>
auto first_of(const JsonNode& object, std::initializer_list<std::string_view> keys, Lookup lookup)
    -> decltype(lookup(object, std::string_view())) {
    for (const std::string_view key : keys) {
        if (auto found = lookup(object, key)) return found;
    }
    return std::nullopt;
}

std::optional<std::string_view> string_at(const JsonNode& object, std::string_view key) {
    return json_string(object, {key});
}

std::optional<std::string> status_at(const JsonNode& object, std::string_view key) {
    return json_status(object, {key});
}

RecordText compact_time_or_dash(std::optional<std::string_view> time) {
    return time ? compact_time(*time) : RecordText("-");
}

std::optional<AccessRecord> wrapped_message_record(const JsonNode& object, std::string_view line) {
    const auto message = first_of(object, {"message", "log", "textPayload"}, string_at);
    if (!message) return std::nullopt;
    auto source = first_of(object, {"cloud", "provider"}, string_at);
    if (!source) source = json_string(object, {"resource", "type"});
    const auto time = first_of(object, {"timestamp", "@timestamp", "time"}, string_at);
    return parse_access_message(*message, source.value_or("JSON"), time, line);
}

std::optional<AccessRecord> http_request_record(const JsonNode& object, const JsonNode& request,
                                                std::string_view line) {
    auto status = json_status(request, {"status"});
    if (!status) return std::nullopt;
    AccessRecord record;
    record.source = "GCP_HTTP";
    record.time = compact_time_or_dash(json_string(object, {"timestamp"}));
    record.ip = json_string(request, {"remoteIp"}).value_or("-");
    record.method = json_string(request, {"requestMethod"}).value_or("GET");
    record.path = path_from_url(json_string(request, {"requestUrl"}).value_or("-"));
    record.status = std::move(*status);
    record.bytes = json_status(request, {"responseSize"}).value_or("-");
    record.referer = json_string(request, {"referer"}).value_or("-");
    record.ua = json_string(request, {"userAgent"}).value_or("-");
    record.reason = status_reason(record.status);
    const auto latency = json_string(request, {"latency"});
    record.duration_ms = latency ? parse_duration_ms(*latency) : std::nullopt;
    record.raw = RecordText::borrowed(line);
    return record;
}

std::optional<AccessRecord> flat_record(const JsonNode& object, std::string_view line) {
    const auto method = first_of(object, {"request_method", "method", "ClientRequestMethod"}, string_at);
    auto status = first_of(object, {"status", "EdgeResponseStatus", "response_status"}, status_at);
    if (!method || !status) return std::nullopt;
    AccessRecord record;
    record.source = first_of(object, {"source", "provider"}, string_at).value_or("JSON_ACCESS");
    record.time =
        compact_time_or_dash(first_of(object, {"time_local", "time", "timestamp", "EdgeStartTimestamp"}, string_at));
    record.ip = first_of(object, {"remote_addr", "client_ip", "ClientIP"}, string_at).value_or("-");
    record.method = *method;
    record.path =
        path_from_url(first_of(object, {"request_uri", "path", "uri", "ClientRequestURI"}, string_at).value_or("-"));
    record.status = std::move(*status);
    record.bytes = first_of(object, {"body_bytes_sent", "bytes", "EdgeResponseBytes"}, status_at).value_or("-");
    record.referer = first_of(object, {"http_referer", "referer"}, string_at).value_or("-");
    record.ua = first_of(object, {"http_user_agent", "user_agent", "ClientRequestUserAgent"}, string_at).value_or("-");
    record.reason = status_reason(record.status);
    // A "request_time" string decides even when it does not read.
    auto duration = json_string(object, {"request_time"});
    if (!duration) duration = json_string(object, {"upstream_response_time"});
    record.duration_ms = duration ? parse_duration_ms(*duration) : std::nullopt;
    record.raw = RecordText::borrowed(line);
    return record;
}

}  // namespace

std::optional<std::string_view> json_string(const JsonNode& value, JsonKeyPath path) {
    const JsonNode* node = at_path(value, path);
    if (node == nullptr || node->kind != JsonNode::Kind::String) return std::nullopt;
    return node->string;
}

std::optional<std::string> json_status(const JsonNode& value, JsonKeyPath path) {
    const JsonNode* node = at_path(value, path);
    if (node == nullptr) return std::nullopt;
    switch (node->kind) {
        case JsonNode::Kind::String:
            return node->string;
        case JsonNode::Kind::Unsigned:
            if (node->unsigned_value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                return std::nullopt;
            }
            return std::to_string(node->unsigned_value);
        case JsonNode::Kind::Negative:
            if (const auto number = parse_decimal(node->number_text)) return std::to_string(*number);
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

std::optional<AccessRecord> parse_json_record(std::string_view line) {
    const auto document = parse_json_line(line);
    if (!document || document->kind != JsonNode::Kind::Object) return std::nullopt;
    if (auto record = wrapped_message_record(*document, line)) return record;
    if (const JsonNode* request = document->member("httpRequest")) {
        return http_request_record(*document, *request, line);
    }
    return flat_record(*document, line);
}

}  // namespace zantibrel::web_log
