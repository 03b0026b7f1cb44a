// Access records read from JSON objects: request, status and time found at their key paths.
#include "plugins/web_log_plugin/parser_json.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <vector>

#include "base/json/json_read_paths.hpp"
#include "plugins/plugin_support/json_error_members.hpp"
#include "plugins/plugin_support/log_vocabulary.hpp"
#include "plugins/plugin_support/text_helpers.hpp"
#include "plugins/web_log_plugin/classifiers.hpp"
#include "plugins/web_log_plugin/parser_dialects.hpp"
#include "plugins/web_log_plugin/simple_json_members.hpp"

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

// The members of a parsed object, asked as the simple members are asked.
// Its texts live in the tree, so the record copies them.
class TreeMembers {
public:
    explicit TreeMembers(const JsonNode& object) : object_(object) {}
    const JsonNode& object() const { return object_; }
    bool has(std::string_view key) const { return object_.member(key) != nullptr; }
    std::optional<std::string_view> string_at(std::string_view key) const { return json_string(object_, {key}); }
    std::optional<std::string> status_at(std::string_view key) const { return json_status(object_, {key}); }

private:
    const JsonNode& object_;
};

// Where a record's texts live: a simple object's are views into the line,
// which the record borrows anyway.
FieldLifetime lifetime_of(const TreeMembers&) { return FieldLifetime::temporary; }
FieldLifetime lifetime_of(const SimpleJsonMembers&) { return FieldLifetime::lasting; }

// A simple object holds no nested object.
std::optional<std::string_view> resource_type(const SimpleJsonMembers&) { return std::nullopt; }
std::optional<std::string_view> resource_type(const TreeMembers& members) {
    return json_string(members.object(), {"resource", "type"});
}

// The first of the keys whose lookup finds a value.
template <class Members, class Lookup>
auto first_of(const Members& members, std::span<const std::string_view> keys, Lookup lookup)
    -> decltype(lookup(members, std::string_view())) {
    for (const std::string_view key : keys) {
        if (auto found = lookup(members, key)) return found;
    }
    return std::nullopt;
}

constexpr auto string_at = [](const auto& members, std::string_view key) { return members.string_at(key); };
constexpr auto status_at = [](const auto& members, std::string_view key) { return members.status_at(key); };

RecordText compact_time_or_dash(std::optional<std::string_view> time, FieldLifetime lifetime) {
    return time ? compact_time(*time, lifetime) : RecordText("-");
}

// The keys of the flat form, each list in the order it is asked.
constexpr std::array<std::string_view, 3> kFlatMethodKeys = {"request_method", "method", "ClientRequestMethod"};
constexpr std::array<std::string_view, 3> kFlatStatusKeys = {"status", "EdgeResponseStatus", "response_status"};
constexpr std::array<std::string_view, 2> kFlatSourceKeys = {"source", "provider"};
constexpr std::array<std::string_view, 4> kFlatTimeKeys = {"time_local", "time", "timestamp", "EdgeStartTimestamp"};
constexpr std::array<std::string_view, 3> kFlatAddressKeys = {"remote_addr", "client_ip", "ClientIP"};
constexpr std::array<std::string_view, 4> kFlatTargetKeys = {"request_uri", "path", "uri", "ClientRequestURI"};
constexpr std::array<std::string_view, 3> kFlatBytesKeys = {"body_bytes_sent", "bytes", "EdgeResponseBytes"};
constexpr std::array<std::string_view, 2> kFlatRefererKeys = {"http_referer", "referer"};
constexpr std::array<std::string_view, 3> kFlatAgentKeys = {"http_user_agent", "user_agent", "ClientRequestUserAgent"};
constexpr std::array<std::string_view, 2> kFlatDurationKeys = {"request_time", "upstream_response_time"};

// Every key the flat form reads.
const std::vector<std::string_view>& flat_read_keys() {
    using Keys = std::span<const std::string_view>;
    static const std::vector<std::string_view> kKeys = [] {
        std::vector<std::string_view> keys;
        for (const Keys list :
             {Keys(kFlatMethodKeys), Keys(kFlatStatusKeys), Keys(kFlatSourceKeys), Keys(kFlatTimeKeys),
              Keys(kFlatAddressKeys), Keys(kFlatTargetKeys), Keys(kFlatBytesKeys), Keys(kFlatRefererKeys),
              Keys(kFlatAgentKeys), Keys(kFlatDurationKeys)}) {
            keys.insert(keys.end(), list.begin(), list.end());
        }
        return keys;
    }();
    return kKeys;
}

bool is_flat_read_key(std::string_view key) {
    const std::vector<std::string_view>& keys = flat_read_keys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// A member of an application's log record: a logger writes a message and a
// level in every record, which a server's access log never writes.
bool is_logger_member_key(std::string_view key) { return is_log_message_key(key) || is_json_level_key(key); }

// Whether a member makes the record no access record: a logger's member, or
// one the flat form leaves out that names an error, which the access report
// would lose.
bool is_foreign_member(std::string_view key, JsonNode::Kind kind, std::string_view written) {
    return is_logger_member_key(key) || (!is_flat_read_key(key) && json_member_names_error(key, kind, written));
}

bool holds_foreign_member(const SimpleJsonMembers& members) {
    bool found = false;
    members.for_each_member([&](std::string_view key, JsonNode::Kind kind, std::string_view value) {
        found = found || is_foreign_member(key, kind, value);
    });
    return found;
}

bool holds_foreign_member(const TreeMembers& members) {
    const JsonNode& object = members.object();
    return std::any_of(object.keys.begin(), object.keys.end(), is_logger_member_key) ||
           names_an_error_outside(object, flat_read_keys());
}

constexpr std::array<std::string_view, 3> kWrappedMessageKeys = {"message", "log", "textPayload"};
constexpr std::array<std::string_view, 2> kWrappedSourceKeys = {"cloud", "provider"};
constexpr std::array<std::string_view, 3> kWrappedTimeKeys = {"timestamp", "@timestamp", "time"};

template <class Members>
std::optional<AccessRecord> wrapped_message_record(const Members& members, std::string_view line) {
    const auto message = first_of(members, kWrappedMessageKeys, string_at);
    if (!message) return std::nullopt;
    auto source = first_of(members, kWrappedSourceKeys, string_at);
    if (!source) source = resource_type(members);
    const auto time = first_of(members, kWrappedTimeKeys, string_at);
    return parse_access_message(*message, source.value_or("JSON"), time, line, lifetime_of(members));
}

// The members of a request object its record reads.
constexpr std::array<std::string_view, 8> kRequestKeys = {"status",       "remoteIp", "requestMethod", "requestUrl",
                                                          "responseSize", "referer",  "userAgent",     "latency"};

std::optional<AccessRecord> http_request_record(const JsonNode& object, const JsonNode& request,
                                                std::string_view line) {
    auto status = json_status(request, {"status"});
    if (!status) return std::nullopt;
    AccessRecord record;
    record.source = "GCP_HTTP";
    record.time = compact_time_or_dash(json_string(object, {"timestamp"}), FieldLifetime::temporary);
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

// An "httpRequest" member of a simple object is no object, so it holds no status.
std::optional<AccessRecord> request_record(const SimpleJsonMembers&, std::string_view) { return std::nullopt; }
// A logger's record that carries its request beside a message is no request
// log: its message and members are content the report would lose.
std::optional<AccessRecord> request_record(const TreeMembers& members, std::string_view line) {
    const JsonNode& object = members.object();
    if (std::any_of(object.keys.begin(), object.keys.end(), is_log_message_key)) return std::nullopt;
    return http_request_record(object, *object.member("httpRequest"), line);
}

// A record holding the request's method and status is an access record
// unless it is an application's log record or would lose an error.
template <class Members>
std::optional<AccessRecord> flat_record(const Members& members, std::string_view line) {
    const auto method = first_of(members, kFlatMethodKeys, string_at);
    auto status = first_of(members, kFlatStatusKeys, status_at);
    if (!method || !status || holds_foreign_member(members)) return std::nullopt;
    const FieldLifetime lifetime = lifetime_of(members);
    const auto text = [&](std::string_view value) { return field_text(value, lifetime); };
    AccessRecord record;
    record.source = text(first_of(members, kFlatSourceKeys, string_at).value_or("JSON_ACCESS"));
    record.time = compact_time_or_dash(first_of(members, kFlatTimeKeys, string_at), lifetime);
    record.ip = text(first_of(members, kFlatAddressKeys, string_at).value_or("-"));
    record.method = text(*method);
    record.path = text(path_from_url(first_of(members, kFlatTargetKeys, string_at).value_or("-")));
    record.status = std::move(*status);
    record.bytes = first_of(members, kFlatBytesKeys, status_at).value_or("-");
    record.referer = text(first_of(members, kFlatRefererKeys, string_at).value_or("-"));
    record.ua = text(first_of(members, kFlatAgentKeys, string_at).value_or("-"));
    record.reason = status_reason(record.status);
    // A "request_time" string decides even when it does not read.
    const auto duration = first_of(members, kFlatDurationKeys, string_at);
    record.duration_ms = duration ? parse_duration_ms(*duration) : std::nullopt;
    record.raw = RecordText::borrowed(line);
    return record;
}

// Whether the object holds a member each reading of a record starts from: a
// wrapped message, a request member or a method. Found without the tree,
// which a large object would take many times its text to hold; a text that
// does not parse holds none.
bool may_hold_access_record(std::string_view line) {
    static const std::vector<std::string_view> kStringKeys = [] {
        std::vector<std::string_view> keys(kWrappedMessageKeys.begin(), kWrappedMessageKeys.end());
        keys.insert(keys.end(), kFlatMethodKeys.begin(), kFlatMethodKeys.end());
        return keys;
    }();
    static constexpr std::string_view kRequestKey = "httpRequest";
    static const std::vector<JsonMemberPath> kPaths = [] {
        std::vector<JsonMemberPath> paths{JsonMemberPath(&kRequestKey, 1)};
        for (const std::string_view& key : kStringKeys) paths.emplace_back(&key, 1);
        return paths;
    }();
    const std::optional<JsonMemberKinds> kinds = member_kinds_at(line, kPaths);
    if (!kinds) return false;
    return kinds->front() ||
           std::any_of(kinds->begin() + 1, kinds->end(), [](auto kind) { return kind == JsonNode::Kind::String; });
}

template <class Members>
std::optional<AccessRecord> record_from(const Members& members, std::string_view line) {
    if (auto record = wrapped_message_record(members, line)) return record;
    if (members.has("httpRequest")) return request_record(members, line);
    return flat_record(members, line);
}

std::optional<AccessRecord> record_from_document(const std::optional<JsonNode>& document, std::string_view line) {
    if (!document || document->kind != JsonNode::Kind::Object) return std::nullopt;
    return record_from(TreeMembers(*document), line);
}

// How a reading of a record uses each member: the members read whole, and
// those of the request and of the resource it reads.
const JsonReadPaths& read_paths_of_records() {
    static const JsonReadPaths kPaths = [] {
        std::vector<std::vector<std::string_view>> paths;
        for (const std::span<const std::string_view> keys : {std::span<const std::string_view>(flat_read_keys()),
                                                             std::span<const std::string_view>(kWrappedMessageKeys),
                                                             std::span<const std::string_view>(kWrappedSourceKeys),
                                                             std::span<const std::string_view>(kWrappedTimeKeys)}) {
            for (const std::string_view key : keys) paths.push_back({key});
        }
        paths.push_back({"resource", "type"});
        for (const std::string_view key : kRequestKeys) paths.push_back({"httpRequest", key});
        return JsonReadPaths(paths, {});
    }();
    return kPaths;
}

// A logger's members make a record no access record, whatever they hold.
bool is_read_key(std::string_view key) { return is_logger_member_key(key) || read_paths_of_records().asks(key); }
JsonMemberUse use_at(std::span<const std::string_view> path) {
    const JsonMemberUse use = read_paths_of_records().use_at(path);
    return use == JsonMemberUse::None && is_logger_member_key(path.front()) ? JsonMemberUse::Whole : use;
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
    const std::string_view text = node->kind == JsonNode::Kind::String ? node->string : node->number_text;
    return status_text(node->kind, text, node->unsigned_value);
}

std::optional<std::string> status_text(JsonNode::Kind kind, std::string_view text, std::uint64_t unsigned_value) {
    switch (kind) {
        case JsonNode::Kind::String:
            return std::string(text);
        case JsonNode::Kind::Unsigned:
            if (unsigned_value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                return std::nullopt;
            }
            return std::to_string(unsigned_value);
        case JsonNode::Kind::Negative:
            if (const auto number = parse_decimal(text)) return std::to_string(*number);
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

std::optional<AccessRecord> parse_json_record(std::string_view line) {
    if (const auto members = SimpleJsonMembers::read(line)) return record_from(*members, line);
    if (!may_hold_access_record(line)) return std::nullopt;
    const JsonMemberFilter members = read_or_error_members(is_read_key, use_at, line_may_name_an_error(line));
    return record_from_document(parse_json_document_keeping(line, members), line);
}

std::optional<AccessRecord> parse_json_record_from_tree(std::string_view line) {
    return record_from_document(parse_json_document(line), line);
}

}  // namespace zantibrel::web_log
