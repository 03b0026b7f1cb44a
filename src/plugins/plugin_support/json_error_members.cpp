// Whether a JSON record's members name an error: by an error word, an error's details or an error level.
#include "plugins/plugin_support/json_error_members.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json/simple_json_object.hpp"
#include "base/utils/aho_corasick.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/text_search.hpp"
#include "plugins/plugin_support/compact_json.hpp"
#include "base/utils/error_words.hpp"
#include "plugins/plugin_support/log_vocabulary.hpp"

namespace zantibrel {

namespace {

// Pino and bunyan write their levels as numbers: 50 is error, 60 fatal.
constexpr std::uint64_t kFirstNumericErrorLevel = 50;

// Keys under which loggers write an error's details; keys holding an error
// word ("error", "exception", "traceback") name one by that word.
bool is_error_details_key(std::string_view key) {
    static constexpr std::array<std::string_view, 9> kKeys = {
        "err", "exc", "exc_info", "exc_text", "stack", "stacktrace", "stack_trace", "thrown", "@x"};
    return equals_any_ignoring_ascii_case(key, kKeys) || starts_with_ignoring_ascii_case(key, "err.");
}

bool is_numeric_error_level(std::string_view key, JsonNode::Kind kind, std::string_view written) {
    if (kind != JsonNode::Kind::Unsigned || !equals_ignoring_ascii_case(key, "level")) return false;
    std::uint64_t level = 0;
    const auto parsed = std::from_chars(written.data(), written.data() + written.size(), level);
    return parsed.ec == std::errc() && level >= kFirstNumericErrorLevel;
}

bool names_error_level(std::string_view key, JsonNode::Kind kind, std::string_view written) {
    if (!is_json_level_key(key)) return false;
    if (kind == JsonNode::Kind::String) return is_error_level(written);
    return is_numeric_error_level(key, kind, written);
}

bool names_error_stream(std::string_view key, JsonNode::Kind kind, std::string_view written) {
    return kind == JsonNode::Kind::String && key == "stream" && written == "stderr";
}

// Whether a key's last word is "code" and a word names what it is the code
// of: after a separator ("response_code", "http.response.status_code") or a
// lower-case letter or digit before its capital ("statusCode",
// "ResponseCode"). A bare "code" is any code; "barcode" is another word.
bool ends_with_code_word(std::string_view key) {
    constexpr std::string_view kCode = "code";
    if (key.size() <= kCode.size() || !ends_with_ignoring_ascii_case(key, kCode)) return false;
    const char before = key[key.size() - kCode.size() - 1];
    const char first = key[key.size() - kCode.size()];
    if (!is_ascii_letter(before) && !is_ascii_digit(before)) return true;
    return first == 'C' && !is_ascii_upper(before);
}

// A key that names a status: servers name the HTTP status of a response in
// many ways ("status", "DownstreamStatus", "OriginStatus", "response_code",
// "http.response.status_code", "statusCode"), all ending in that word or in
// the word "code" after another.
bool is_status_key(std::string_view key) {
    return ends_with_ignoring_ascii_case(key, "status") || ends_with_ignoring_ascii_case(key, "statuscode") ||
           ends_with_code_word(key);
}

// A status member that holds an HTTP error status, written as a number or as
// its three digits, or a run's status of a failure that names no error word
// (a platform's "timeout"; "error" and "failure" name one by their words).
bool names_error_status(std::string_view key, JsonNode::Kind kind, std::string_view written) {
    if ((kind != JsonNode::Kind::Unsigned && kind != JsonNode::Kind::String) || !is_status_key(key)) return false;
    return is_error_status(written) ||
           (kind == JsonNode::Kind::String && equals_ignoring_ascii_case(written, "timeout"));
}

// The value written after a key's closing quote, past the colon, blanks
// and a string's opening quote.
std::string_view value_after(std::string_view text, std::size_t key_end) {
    const std::size_t value = text.find_first_not_of(": \t\"", key_end);
    return value == std::string_view::npos ? std::string_view() : text.substr(value);
}

// Whether a level of error rank follows the colon and blanks after `at`: a
// number of error rank or an error level word.
bool is_before_an_error_level(std::string_view text, std::size_t at) {
    const std::string_view value = value_after(text, at);
    return !value.empty() && (is_numeric_error_level("level", JsonNode::Kind::Unsigned, value) ||
                              is_error_level(value.substr(0, value.find('"'))));
}

// Whether an error status follows, as a number or a string, or a timeout.
bool is_before_an_error_status(std::string_view text, std::size_t at) {
    const std::string_view value = value_after(text, at);
    const bool error_status = value.size() > 3 && !is_ascii_digit(value[3]) && is_error_status(value.substr(0, 3));
    return error_status || starts_with_ignoring_ascii_case(value, "timeout\"");
}

// Whether a read path runs through the member to a value inside it.
bool runs_through(std::string_view path, std::string_view key) {
    return path.size() > key.size() && path.starts_with(key) && path[key.size()] == '/';
}

// How a member stands to the read paths: read whole, on the way to a read
// value, or left out.
enum class MemberReading { Whole, OnTheWay, LeftOut };

MemberReading reading_of(std::string_view key, std::span<const std::string_view> paths) {
    MemberReading reading = MemberReading::LeftOut;
    for (const std::string_view path : paths) {
        if (path == key) return MemberReading::Whole;
        if (runs_through(path, key)) reading = MemberReading::OnTheWay;
    }
    return reading;
}

// The rests of the read paths that run through `key`.
std::vector<std::string_view> read_rests_through(std::string_view key, std::span<const std::string_view> paths) {
    std::vector<std::string_view> rests;
    for (const std::string_view path : paths) {
        if (runs_through(path, key)) rests.push_back(path.substr(key.size() + 1));
    }
    return rests;
}

// The texts one of which every sign of an error member other than an error
// word holds: the close of a level key before an error level, the close of a
// key ending in a status or code word before an error status, then the details keys and the level
// words ("stderr" holds "err").
std::vector<std::string> error_sign_texts() {
    std::vector<std::string> texts;
    for (const std::string_view key : kLogLevelKeys) texts.push_back(std::string(key) + '"');
    for (const std::string_view text :
         {"status\"", "code\"", "err", "eror", "exc", "stack", "thrown", "@x", "crit", "alert", "emerg", "severe"}) {
        texts.emplace_back(text);
    }
    return texts;
}

// Whether the text holds a sign of an error member other than an error word,
// found in one pass.
bool holds_error_sign(std::string_view text) {
    static constexpr std::size_t kLastLevelKeyEnd = kLogLevelKeys.size() - 1;
    static constexpr std::size_t kLastStatusKeyEnd = kLastLevelKeyEnd + 2;
    static const std::vector<std::string> kTexts = error_sign_texts();
    static const AhoCorasick kSigns(std::vector<std::string_view>(kTexts.begin(), kTexts.end()),
                                    AhoCorasick::CaseMode::AsciiInsensitive);
    bool found = false;
    kSigns.for_each_match(text, [&](const AhoCorasick::Match& match) {
        if (match.pattern <= kLastLevelKeyEnd) {
            found = is_before_an_error_level(text, match.end);
        } else if (match.pattern <= kLastStatusKeyEnd) {
            found = is_before_an_error_status(text, match.end);
        } else {
            found = true;
        }
        return !found;
    });
    return found;
}

}  // namespace

std::string written_json_value(const JsonNode& value) {
    if (value.kind == JsonNode::Kind::String) return value.string;
    std::string out;
    append_compact_json(out, value);
    return out;
}

bool may_name_an_error(std::string_view text) { return holds_error_word(text) || holds_error_sign(text); }

bool json_line_names_an_error(std::string_view line) {
    if (holds_error_word(line)) return true;
    if (!holds_error_sign(line) && line.find('\\') == std::string_view::npos) return false;
    const std::optional<JsonNode> record = parse_json_line(line);
    return record && record->kind == JsonNode::Kind::Object && names_an_error_outside(*record, {});
}

bool json_member_names_error(std::string_view key, JsonNode::Kind kind, std::string_view written) {
    return holds_error_word(key) || holds_error_word(written) || is_error_details_key(key) ||
           names_error_level(key, kind, written) || names_error_stream(key, kind, written) ||
           names_error_status(key, kind, written);
}

JsonMemberFilter read_or_error_members(std::function<bool(std::string_view key)> asks,
                                       std::function<JsonMemberUse(std::span<const std::string_view> key_path)> use_at,
                                       bool line_may_name_error) {
    // A member that names an error is judged whole, so nothing inside the
    // asked ones is left out then.
    if (line_may_name_error) return {std::move(asks), left_out_member_names_error, nullptr};
    return {std::move(asks), nullptr, std::move(use_at)};
}

bool line_may_name_an_error(std::string_view line) {
    // An escape may spell any word.
    return line.find('\\') != std::string_view::npos || may_name_an_error(line);
}

bool line_names_an_error_outside(std::string_view line, const JsonNode& record,
                                 std::span<const std::string_view> read_paths) {
    return line_may_name_an_error(line) && names_an_error_outside(record, read_paths);
}

bool names_an_error_outside(const JsonNode& record, std::span<const std::string_view> read_paths) {
    for (std::size_t i = 0; i < record.keys.size(); ++i) {
        const std::string& key = record.keys[i];
        const JsonNode& value = record.items[i];
        const MemberReading reading = reading_of(key, read_paths);
        if (reading == MemberReading::Whole) continue;
        if (reading == MemberReading::OnTheWay && value.kind == JsonNode::Kind::Object) {
            if (names_an_error_outside(value, read_rests_through(key, read_paths))) return true;
            continue;
        }
        if (left_out_member_names_error(key, value)) return true;
    }
    return false;
}

bool left_out_member_names_error(std::string_view key, const JsonNode& value) {
    // An object left out is left out with all its members.
    return json_member_names_error(key, value.kind, written_json_value(value)) ||
           (value.kind == JsonNode::Kind::Object && names_an_error_outside(value, {}));
}

}  // namespace zantibrel
