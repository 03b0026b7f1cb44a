// db_log's readers: error levels, query labels, SQL statements, Redis messages and MongoDB JSON lines.

#include "plugins/db_log_plugin/parser.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "base/json/simple_json_object.hpp"
#include "base/utils/ascii.hpp"
#include "base/utils/byte_search.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"
#include "base/utils/utf8.hpp"
#include "plugins/plugin_support/compact_json.hpp"
#include "base/utils/error_words.hpp"
#include "plugins/plugin_support/json_error_members.hpp"

namespace zantibrel {

namespace {

constexpr std::size_t kStatementLimit = 120;
constexpr std::size_t kJsonValueLimit = 80;
constexpr std::string_view kCut = "...";

std::string collapse_white_space(std::string_view text) { return join_with(split_unicode_space(text), " "); }

std::string cut_with_ellipsis(std::string text, std::size_t limit) {
    if (text.size() <= limit) return text;
    return std::string(truncate_utf8(text, limit)) + std::string(kCut);
}

bool fits_signed_64(const JsonNode& number) {
    if (number.kind == JsonNode::Kind::Negative) return true;
    return number.kind == JsonNode::Kind::Unsigned && number.unsigned_value <= static_cast<std::uint64_t>(INT64_MAX);
}

std::optional<std::string> compact_mongo_command(const JsonNode* command) {
    if (command == nullptr || command->kind != JsonNode::Kind::Object || command->keys.empty()) return std::nullopt;
    for (const std::string_view name : {"find", "aggregate", "insert", "update", "delete", "count", "distinct"}) {
        if (const JsonNode* value = command->member(name)) return std::string(name) + "=" + compact_json_value(*value);
    }
    return "cmd=" + *std::min_element(command->keys.begin(), command->keys.end());
}

std::vector<std::string> mongo_attr_parts(const JsonNode* attr) {
    std::vector<std::string> parts;
    if (attr == nullptr || attr->kind != JsonNode::Kind::Object) return parts;
    if (const JsonNode* ns = attr->member("ns"); ns != nullptr && ns->kind == JsonNode::Kind::String) {
        parts.push_back("ns=" + ns->string);
    }
    if (auto command = compact_mongo_command(attr->member("command"))) parts.push_back(*command);
    if (const JsonNode* dur = attr->member("durationMillis"); dur != nullptr && fits_signed_64(*dur)) {
        parts.push_back("dur=" + dur->number_text + "ms");
    }
    if (const JsonNode* err = attr->member("error"); err != nullptr && err->kind == JsonNode::Kind::String) {
        parts.push_back("err=" + err->string);
    }
    if (const JsonNode* code = attr->member("code")) parts.push_back("code=" + compact_json_value(*code));
    return parts;
}

}  // namespace

std::string compact_query_label(std::string_view message) {
    const std::string_view trimmed = trim_unicode_space(message);
    // Offsets found in the lower-cased copy hold in the original: only A to Z change.
    const std::string lower = ascii_lower(trimmed);
    for (const std::string_view label : {"statement:", "execute <unnamed>:"}) {
        const std::size_t at = lower.find(label);
        if (at != std::string::npos)
            return compact_sql_statement(trim_unicode_space(trimmed.substr(at + label.size())));
    }
    return compact_sql_statement(trimmed);
}

std::string compact_sql_statement(std::string_view text) {
    return cut_with_ellipsis(collapse_white_space(text), kStatementLimit);
}

std::string compact_redis_message(std::string_view text) { return collapse_white_space(text); }

std::string compact_json_value(const JsonNode& value) {
    if (value.kind == JsonNode::Kind::String) return value.string;
    std::string out;
    append_compact_json(out, value);
    return cut_with_ellipsis(std::move(out), kJsonValueLimit);
}

namespace {

// The members the server-log form reads. A record in which another member
// names an error ("level":"error" beside the server's own members) stays as
// written, since its form would lose the error.
constexpr std::array<std::string_view, 7> kReadMembers = {"t", "s", "c", "id", "ctx", "msg", "attr"};

// The members a MongoDB server writes in every record of its structured log:
// the time, an object holding "$date", and the severity, component, context
// and message, each a string. A record of another writer that shares a
// member name or two with them ("msg", "ctx", "t") is no server record.
constexpr std::string_view kServerTimeKey = "\"$date\"";
constexpr std::size_t kServerTimeRareByte = 1;
constexpr std::array<std::string_view, 2> kTimeKeys = {"t", "$date"};
constexpr std::array<std::string_view, 4> kServerStringMembers = {"s", "c", "ctx", "msg"};

const std::array<JsonMemberPath, 6>& server_member_paths() {
    static const std::array<JsonMemberPath, 6> kPaths = {
        JsonMemberPath(kTimeKeys.data(), 1),         JsonMemberPath(kTimeKeys.data(), 2),
        JsonMemberPath(&kServerStringMembers[0], 1), JsonMemberPath(&kServerStringMembers[1], 1),
        JsonMemberPath(&kServerStringMembers[2], 1), JsonMemberPath(&kServerStringMembers[3], 1),
    };
    return kPaths;
}

bool are_server_member_kinds(const JsonMemberKinds& kinds) {
    if (kinds[0] != JsonNode::Kind::Object || !kinds[1]) return false;
    return std::all_of(kinds.begin() + 2, kinds.end(), [](auto kind) { return kind == JsonNode::Kind::String; });
}

// The kinds along the server's member paths, read from a record's tree.
JsonMemberKinds server_member_kinds(const JsonNode& root) {
    JsonMemberKinds kinds;
    for (const JsonMemberPath path : server_member_paths()) {
        const JsonNode* value = &root;
        for (const std::string_view key : path) {
            if (value != nullptr) value = value->member(key);
        }
        kinds.push_back(value == nullptr ? std::nullopt : std::optional(value->kind));
    }
    return kinds;
}

bool may_be_server_record(std::string_view line) {
    // The time key is written "$date" unless the writer escaped one of its
    // letters.
    return contains_by_rare_byte(line, kServerTimeKey, kServerTimeRareByte) ||
           line.find('\\') != std::string_view::npos;
}

// The tree of a server record the compact form keeps every error of.
std::optional<JsonNode> read_server_record(std::string_view line) {
    if (!may_be_server_record(line)) return std::nullopt;
    std::optional<JsonNode> root = parse_json_line(line);
    if (!root || !are_server_member_kinds(server_member_kinds(*root)) ||
        line_names_an_error_outside(line, *root, kReadMembers)) {
        return std::nullopt;
    }
    return root;
}

}  // namespace

std::optional<std::string> compact_mongo_json_line(std::string_view line) {
    const std::optional<JsonNode> root = read_server_record(line);
    if (!root) return std::nullopt;
    const std::string& severity = root->member("s")->string;
    const std::string& msg = root->member("msg")->string;
    std::vector<std::string> parts = {"ctx=" + root->member("ctx")->string, root->member("c")->string, severity, msg};
    for (std::string& part : mongo_attr_parts(root->member("attr"))) parts.push_back(std::move(part));
    const bool error = is_error_level(severity) || holds_error_word(msg);
    return std::string(error ? "!MONGO|" : "MONGO|") + join_with(parts, "|");
}

bool is_mongo_json_line(std::string_view line) {
    if (!may_be_server_record(line)) return false;
    // A line without escapes holds its keys and texts as written, so only one
    // that may name an error can hold a member whose error the form would lose;
    // it alone is read whole. Any other is decided by its members' kinds,
    // read without building its tree.
    if (line.find('\\') != std::string_view::npos || may_name_an_error(line)) {
        return read_server_record(line).has_value();
    }
    const std::optional<JsonMemberKinds> kinds = member_kinds_at(line, server_member_paths());
    return kinds && are_server_member_kinds(*kinds);
}

}  // namespace zantibrel
