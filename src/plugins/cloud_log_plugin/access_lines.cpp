// cloud_log's reading of a record as an HTTP access line of an application server.

#include "plugins/cloud_log_plugin/access_lines.hpp"

#include "base/utils/regex.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/cloud_log_plugin/record_lines.hpp"

namespace zantibrel::cloud_log {

namespace {

// Reads a record's message as one HTTP access line: the message is trimmed, matched against a
// pattern anchored at both ends, and its named groups are copied out as text. A message that does
// not match gives no record. The pattern is a function-local static, built on first use and shared
// by later calls.
const Regex& uvicorn_access_pattern() {
    static const Regex pattern(unicode_pattern(
        R"(^(?P<level>[A-Z]+):\s+(?P<ip>[\da-fA-F:\.]+):\d+\s+-\s+"(?P<method>[A-Z]+)\s+(?P<path>[^\s"]+)\s+HTTP/[0-9.]+"\s+(?P<status>\d{3})\s+(?P<reason>.*)$)"));
    return pattern;
}

// A group that took no part in the match gives empty text. The name has to be one of the pattern's
// own groups, as its index picks the slot directly.
std::string group_text(const Regex& pattern, const RegexMatch& match, std::string_view name) {
    const auto& group = match.groups[static_cast<std::size_t>(pattern.group_index(name))];
    return group ? std::string(*group) : std::string();
}

}  // namespace

// Blanks at either end vanish too, and text of white space alone gives an empty string: "  Not
// Found " becomes "Not Found".
std::string compact_spaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for_each_unicode_word(text, [&](std::string_view word) {
        if (!out.empty()) out.push_back(' ');
        out.append(word);
    });
    return out;
}

std::optional<CloudAccessRecord> parse_access_record(const CloudRecord& record) {
    const std::string_view message = trim_unicode_space(record.message);
    // Every access line holds the quoted request line.
    if (message.find('"') == std::string_view::npos) return std::nullopt;
    const Regex& pattern = uvicorn_access_pattern();
    const std::optional<RegexMatch> match = pattern.find(message);
    if (!match) return std::nullopt;
    CloudAccessRecord access;
    access.provider = record.provider;
    access.time = compact_cloud_time(record.time);
    if (record.source) access.source = compact_cloud_source(*record.source);
    access.level = group_text(pattern, *match, "level");
    access.ip = group_text(pattern, *match, "ip");
    access.method = group_text(pattern, *match, "method");
    access.path = group_text(pattern, *match, "path");
    access.status = group_text(pattern, *match, "status");
    // The reason is part of the key that groups requests, so two spellings that differ only in
    // their blanks have to come out alike here.
    access.reason = compact_spaces(group_text(pattern, *match, "reason"));
    return access;
}

}  // namespace zantibrel::cloud_log
