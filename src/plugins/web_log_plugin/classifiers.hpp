// Access record classifiers: routes normalised, statuses bucketed, addresses and user agents classed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "plugins/web_log_plugin/types.hpp"

namespace zantibrel::web_log {

// Small pure functions that turn the raw fields of an access record into
// the keys and classes the access report counts by, and the text helpers the
// report and the record readers share.

// The path of a URL: scheme ("http://" or "https://", case-sensitive) and
// host dropped, query kept; "/" when the rest holds no "/". A text without
// such a scheme is returned trimmed.
std::string_view path_from_url(std::string_view url);

// The route of a URL's path without its query, empty segments dropped and
// identifier segments (4+ ASCII digits, or 16+ hex digits and "-") as ":id".
std::string normalize_route(std::string_view url);

// "2xx", "3xx", "4xx", "5xx" by the first character only, else "other".
std::string_view status_bucket(std::string_view status);

// The reason phrase of a well-known three-character status, else "".
std::string_view status_reason(std::string_view status);

// Loopback, private IPv4 ranges and lower-case unique-local IPv6 prefixes.
bool is_internal_ip(std::string_view ip);

// Whether the address is the host itself (127.x.x.x or ::1): what it sent
// came through a local client or a proxy in front, not from a remote source.
bool is_loopback_ip(std::string_view ip);

// "Unknown", "Internal", "Documentation/Scanner", "Documentation/Edge" or "External".
std::string_view ip_class(std::string_view ip);

// "Unknown", "Health/Kubernetes", "Health/ALB", "Bot/Google", "Bot/Bing",
// "Bot/Script", "Browser" or "Other"; the first test that holds decides.
std::string_view ua_class(std::string_view ua);

// A route that scanners probe for (secrets, admin pages, repository files).
bool is_sensitive_probe(std::string_view route);

// The words of the text joined with single blanks.
std::string compact_spaces(std::string_view text);

// The text when it has at most n bytes; otherwise its first n bytes, cut
// back to a character boundary, followed by "...".
std::string trim_to(std::string_view text, std::size_t n);
// trim_to(text, n) appended to `out`, without a string of its own.
void append_trimmed_to(std::string& out, std::string_view text, std::size_t n);

// trim_to(compact_spaces(text), n), compacting only as much of the text as
// the cut needs.
std::string compact_spaces_trimmed_to(std::string_view text, std::size_t n);

// Adds one to the key's count, inserting it with 1 when new.
void inc(CountMap& map, std::string&& key);
void inc(CountMap& map, std::string_view key);

// Borders, rules and the header row of a console table of log events, and
// blank lines; `trimmed` is the line trimmed at both ends (trim_unicode_space),
// as every reader has it already.
bool is_cloudwatch_table_noise(std::string_view trimmed);

}  // namespace zantibrel::web_log
