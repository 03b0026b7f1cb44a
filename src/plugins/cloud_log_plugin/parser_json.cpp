// cloud_log's JSON records: key paths per provider and HTTP request fields.

#include "plugins/cloud_log_plugin/parser_json.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <system_error>
#include <vector>

#include "base/json/json_read_paths.hpp"
#include "base/json/simple_json_object.hpp"
#include "base/utils/ascii.hpp"
#include "base/utils/concatenated_arrays.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/cloud_log_plugin/parser.hpp"
#include "plugins/plugin_support/json_error_members.hpp"
#include "plugins/plugin_support/log_vocabulary.hpp"
#include "result/shortest_number_text.hpp"

namespace zantibrel::cloud_log {
namespace {

// Key paths in order of preference: a logger's message keys, then the
// providers' own paths.
constexpr auto JSON_MESSAGE_PATHS = concatenated_arrays(
    kLogMessageKeys,
    std::array<JsonKeyPath, 16>{"@message", "textPayload", "jsonPayload/message", "jsonPayload/msg",
                                "protoPayload/status/message", "properties/message", "LogMessage", "ResultDescription",
                                "Message", "data/message", "data/logContent", "data/content", "logContent",
                                "log_content", "Content", "request/url"});
constexpr std::array<JsonKeyPath, 12> JSON_TIME_PATHS = {
    "timestamp",        "time",      "@timestamp", "datetime",  "TimeGenerated", "__time__",
    "receiveTimestamp", "eventTime", "timeLocal",  "Timestamp", "timeUnixNano",  "EdgeStartTimestamp"};
constexpr std::array<JsonKeyPath, 18> JSON_SOURCE_PATHS = {
    "logStream",  "@logStream", "logStreamName", "logName",       "resource/labels/container_name",
    "resourceId", "Category",   "__source__",    "source",        "resourceName",
    "topic",      "logsetName", "logGroupName",  "containerName", "cloud_RoleName",
    "scriptName", "rayID",      "RayID"};
constexpr std::array<JsonKeyPath, 2> JSON_PROVIDER_HINT_PATHS = {"source", "type"};

// Request fields of the nested request objects, and of the top level, where
// the edge-log names come first.
constexpr std::array<std::string_view, 3> NESTED_METHOD_KEYS = {"requestMethod", "method", "ClientRequestMethod"};
constexpr std::array<std::string_view, 3> NESTED_STATUS_KEYS = {"status", "statusCode", "EdgeResponseStatus"};
constexpr std::array<std::string_view, 5> NESTED_ADDRESS_KEYS = {"remoteIp", "clientIp", "ClientIP", "sourceIp", "ip"};
constexpr std::array<std::string_view, 4> HTTP_REQUEST_URL_KEYS = {"requestUrl", "requestUri", "url",
                                                                   "ClientRequestURI"};
constexpr std::array<std::string_view, 5> JSON_PAYLOAD_URL_KEYS = {"requestUrl", "requestUri", "path", "url",
                                                                   "ClientRequestURI"};
constexpr std::array<std::string_view, 3> TOP_METHOD_KEYS = {"ClientRequestMethod", "requestMethod", "method"};
constexpr std::array<std::string_view, 5> TOP_URL_KEYS = {"ClientRequestURI", "requestUrl", "requestUri", "path",
                                                          "url"};
constexpr std::array<std::string_view, 4> TOP_STATUS_KEYS = {"EdgeResponseStatus", "status", "statusCode",
                                                             "elb_status_code"};
constexpr std::array<std::string_view, 5> TOP_ADDRESS_KEYS = {"ClientIP", "remoteIp", "clientIp", "sourceIp", "ip"};

const std::array<HttpAccessKeys, 3>& http_access_attempts() {
    static const std::array<HttpAccessKeys, 3> kAttempts = {{
        {"httpRequest", NESTED_ADDRESS_KEYS, NESTED_METHOD_KEYS, HTTP_REQUEST_URL_KEYS, NESTED_STATUS_KEYS},
        {"jsonPayload", NESTED_ADDRESS_KEYS, NESTED_METHOD_KEYS, JSON_PAYLOAD_URL_KEYS, NESTED_STATUS_KEYS},
        {"", TOP_ADDRESS_KEYS, TOP_METHOD_KEYS, TOP_URL_KEYS, TOP_STATUS_KEYS},
    }};
    return kAttempts;
}

// Top-level keys whose mere presence names the provider; earlier rows win.
struct ProviderKeys {
    std::string_view provider;
    std::array<std::string_view, 5> keys;  // empty entries fill short rows
};
constexpr std::array<ProviderKeys, 7> JSON_PROVIDER_KEYS = {{
    {kProviderAws, {"logGroup", "logStream", "logStreamName", "@logStream", "@message"}},
    {kProviderGcp, {"textPayload", "jsonPayload", "protoPayload", "logName", ""}},
    {kProviderAzure, {"TimeGenerated", "resourceId", "", "", ""}},
    {kProviderAliyun, {"__time__", "__source__", "", "", ""}},
    {kProviderTencent, {"logsetName", "topic", "", "", ""}},
    {kProviderHuawei, {"logGroupName", "log_content", "", "", ""}},
    {kProviderCloudflare, {"scriptName", "rayID", "RayID", "EdgeStartTimestamp", "ClientRequestURI"}},
}};

// The value at the end of a "/"-separated key path, or null when a key is
// missing or a step is no object.
const JsonNode* json_at_path(const JsonNode& value, JsonKeyPath path) {
    const JsonNode* current = &value;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        current = current->member(path.substr(0, slash));
        if (current == nullptr) return nullptr;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return current;
}

// Integers as written (plain decimal), other numbers in their shortest
// round-trip form.
std::string number_text(const JsonNode& number) {
    if (number.kind == JsonNode::Kind::Unsigned) return std::to_string(number.unsigned_value);
    if (number.written_as_integer()) return number.number_text;
    double value = 0;
    const char* begin = number.number_text.data();
    const auto parsed = std::from_chars(begin, begin + number.number_text.size(), value);
    if (parsed.ec != std::errc()) return number.number_text;
    std::string text;
    append_shortest_double(text, value);
    return text;
}

// The text of a number or a boolean; none for every other kind.
std::optional<std::string> scalar_text(const JsonNode& value) {
    if (value.is_number()) return number_text(value);
    if (value.kind == JsonNode::Kind::Boolean) return std::string(value.boolean ? "true" : "false");
    return std::nullopt;
}

std::string_view infer_provider_from_json(const JsonNode& value, std::string_view line) {
    for (const ProviderKeys& row : JSON_PROVIDER_KEYS) {
        for (const std::string_view key : row.keys) {
            if (!key.empty() && value.member(key) != nullptr) return row.provider;
        }
    }
    const std::string hint = first_json_string(value, JSON_PROVIDER_HINT_PATHS).value_or(std::string());
    if (contains_ignoring_ascii_case(hint, "ocid1.") || contains_ignoring_ascii_case(hint, "oraclecloud")) {
        return kProviderOci;
    }
    return infer_provider(line);
}

// A value found at the first of some paths, and that path.
struct FoundText {
    JsonKeyPath path;
    std::string text;
};

std::optional<FoundText> first_json_text(const JsonNode& value, std::span<const JsonKeyPath> paths) {
    for (const JsonKeyPath path : paths) {
        const JsonNode* found = json_at_path(value, path);
        if (found == nullptr) continue;
        if (found->kind == JsonNode::Kind::String) return FoundText{path, found->string};
        if (auto text = scalar_text(*found)) return FoundText{path, std::move(*text)};
    }
    return std::nullopt;
}

// The message of a record and the paths it was read from.
struct JsonMessage {
    std::string text;
    std::vector<JsonKeyPath> read_paths;
};

// The members an access line is built from: the request object, or the
// request keys of the top level.
std::vector<JsonKeyPath> request_paths(const HttpAccessKeys& keys) {
    if (!keys.base_path.empty()) return {keys.base_path};
    std::vector<JsonKeyPath> paths;
    for (const auto list : {keys.address_keys, keys.method_keys, keys.url_keys, keys.status_keys}) {
        paths.insert(paths.end(), list.begin(), list.end());
    }
    return paths;
}

std::optional<JsonMessage> extract_cloud_json_message(const JsonNode& value) {
    if (auto found = first_json_text(value, JSON_MESSAGE_PATHS)) {
        return JsonMessage{std::move(found->text), {found->path}};
    }
    for (const HttpAccessKeys& attempt : http_access_attempts()) {
        if (auto line = synthesize_http_access_from_path(value, attempt)) {
            return JsonMessage{std::move(*line), request_paths(attempt)};
        }
    }
    return std::nullopt;
}

// The request path of a URL: everything from the first "/" after an http or
// https scheme's "://" (the query kept); any other text unchanged.
std::string_view normalize_access_path(std::string_view url) {
    const std::string_view u = trim_unicode_space(url);
    if (!u.starts_with("http://") && !u.starts_with("https://")) return u;
    const std::size_t host = u.find("://") + 3;
    const std::size_t slash = u.find('/', host);
    return slash == std::string_view::npos ? u : u.substr(slash);
}

// Whether the line holds a value a message may be read from: a scalar at a
// message path or at a method key of a request. Found without the tree,
// which a large object would take many times its text to hold; a text that
// does not parse holds none.
bool may_hold_message(std::string_view line) {
    static const std::vector<std::vector<std::string_view>> kKeyLists = [] {
        std::vector<std::vector<std::string_view>> lists;
        for (const JsonKeyPath path : JSON_MESSAGE_PATHS) lists.push_back(keys_of_path(path));
        for (const HttpAccessKeys& attempt : http_access_attempts()) {
            for (const std::string_view method : attempt.method_keys) {
                lists.push_back(keys_of_path(attempt.base_path));
                lists.back().push_back(method);
            }
        }
        return lists;
    }();
    static const std::vector<JsonMemberPath> kPaths(kKeyLists.begin(), kKeyLists.end());
    const std::optional<JsonMemberKinds> kinds = member_kinds_at(line, kPaths);
    return kinds && std::any_of(kinds->begin(), kinds->end(), [](auto kind) {
               return kind && *kind != JsonNode::Kind::Null && *kind != JsonNode::Kind::Array &&
                      *kind != JsonNode::Kind::Object;
           });
}

// How a reading of a record uses each member: the read paths of the message,
// time, source, level, provider hint and request, and the provider keys,
// whose presence alone is asked.
const JsonReadPaths& read_paths_of_records() {
    static const JsonReadPaths kPaths = [] {
        std::vector<std::vector<std::string_view>> paths;
        for (const std::span<const JsonKeyPath> list :
             {std::span<const JsonKeyPath>(JSON_MESSAGE_PATHS), std::span<const JsonKeyPath>(JSON_TIME_PATHS),
              std::span<const JsonKeyPath>(JSON_SOURCE_PATHS),
              std::span<const JsonKeyPath>(JSON_PROVIDER_HINT_PATHS)}) {
            for (const JsonKeyPath path : list) paths.push_back(keys_of_path(path));
        }
        for (const HttpAccessKeys& attempt : http_access_attempts()) {
            for (const auto list : {attempt.address_keys, attempt.method_keys, attempt.url_keys, attempt.status_keys}) {
                for (const std::string_view key : list) {
                    paths.push_back(keys_of_path(attempt.base_path));
                    paths.back().push_back(key);
                }
            }
        }
        std::vector<std::string_view> provider_keys;
        for (const ProviderKeys& row : JSON_PROVIDER_KEYS) {
            provider_keys.insert(provider_keys.end(), row.keys.begin(), row.keys.end());
        }
        return JsonReadPaths(paths, provider_keys);
    }();
    return kPaths;
}

// Level members are read by the kit's level keys, in any letter case.
bool is_read_key(std::string_view key) { return is_json_level_key(key) || read_paths_of_records().asks(key); }
JsonMemberUse use_at(std::span<const std::string_view> path) {
    const JsonMemberUse use = read_paths_of_records().use_at(path);
    return use == JsonMemberUse::None && is_json_level_key(path.front()) ? JsonMemberUse::Whole : use;
}

// The text of the level member that comes first in the kit's order of level
// keys, letter case ignored.
std::optional<std::string> json_level_text(const JsonNode& value) {
    for (const std::string_view key : kLogLevelKeys) {
        for (std::size_t i = 0; i < value.keys.size(); ++i) {
            if (!equals_ignoring_ascii_case(value.keys[i], key)) continue;
            const JsonNode& level = value.items[i];
            if (level.kind == JsonNode::Kind::String) return level.string;
            if (std::optional<std::string> text = scalar_text(level)) return text;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> first_json_string(const JsonNode& value, std::span<const JsonKeyPath> paths) {
    std::optional<FoundText> found = first_json_text(value, paths);
    if (!found) return std::nullopt;
    return std::move(found->text);
}

std::optional<std::string> first_object_string(const JsonNode& object, std::span<const std::string_view> keys) {
    for (const std::string_view key : keys) {
        const JsonNode* found = object.member(key);
        if (found == nullptr) continue;
        if (found->kind == JsonNode::Kind::String) {
            const std::string_view trimmed = trim_unicode_space(found->string);
            if (!trimmed.empty()) return std::string(trimmed);
        } else if (auto text = scalar_text(*found)) {
            return text;
        }
    }
    return std::nullopt;
}

std::optional<std::string> synthesize_http_access_from_path(const JsonNode& value, const HttpAccessKeys& keys) {
    const JsonNode* request = json_at_path(value, keys.base_path);
    if (request == nullptr) return std::nullopt;
    const auto method = first_object_string(*request, keys.method_keys);
    if (!method) return std::nullopt;
    const auto url = first_object_string(*request, keys.url_keys);
    if (!url) return std::nullopt;
    const auto status = first_object_string(*request, keys.status_keys);
    if (!status) return std::nullopt;
    const std::string ip = first_object_string(*request, keys.address_keys).value_or("-");
    std::string line = "INFO: " + ip + ":0 - \"" + ascii_upper(*method) + " ";
    line += normalize_access_path(*url);
    line += " HTTP/1.1\" " + *status + (*status == "200" ? " OK" : " ERR");
    return line;
}

std::optional<CloudRecord> parse_json_record(std::string_view line) {
    if (!may_hold_message(line)) return std::nullopt;
    const bool may_name_error = line_may_name_an_error(line);
    const auto value = parse_json_line_keeping(line, read_or_error_members(is_read_key, use_at, may_name_error));
    if (!value) return std::nullopt;
    auto message = extract_cloud_json_message(*value);
    if (!message) return std::nullopt;
    CloudRecord record;
    record.provider = std::string(infer_provider_from_json(*value, line));
    std::vector<JsonKeyPath>& read_paths = message->read_paths;
    if (std::optional<FoundText> time = first_json_text(*value, JSON_TIME_PATHS)) {
        record.time = std::move(time->text);
        read_paths.push_back(time->path);
    }
    if (std::optional<FoundText> source = first_json_text(*value, JSON_SOURCE_PATHS)) {
        record.source = std::move(source->text);
        read_paths.push_back(source->path);
    }
    record.message = std::move(message->text);
    record.level = json_level_text(*value);
    // The level is no read member here: the message road leaves it out, so a
    // record of an error level stays whole on both roads.
    record.names_a_left_out_error = may_name_error && names_an_error_outside(*value, read_paths);
    record.as_written = std::string(line);
    return record;
}

bool is_json_record(std::string_view line) {
    if (!may_hold_message(line)) return false;
    // Whether a message is found asks no error of any member.
    const auto value = parse_json_line_keeping(line, read_or_error_members(is_read_key, use_at, false));
    return value && extract_cloud_json_message(*value).has_value();
}

}  // namespace zantibrel::cloud_log
