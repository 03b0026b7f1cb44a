// The line patterns of access logs: the access dialects, the console wrappers and the nginx error line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plugins/web_log_plugin/common_log_line.hpp"
#include "plugins/web_log_plugin/named_pattern.hpp"
#include "plugins/web_log_plugin/types.hpp"

namespace zantibrel::web_log {

// The line patterns of access logs: five access dialects, the two console
// wrappers and the nginx error line with its opening alone. Each is compiled
// once per process, on its first use (a text that never needs a dialect
// never pays for its pattern), and only read afterwards, so every plugin
// list and every worker shares them.
struct AccessPatterns {
    const NamedPattern& combined() const;
    const NamedPattern& common() const;
    const NamedPattern& nginx_error() const;
    const NamedPattern& nginx_error_opening() const;
    const NamedPattern& uvicorn() const;
    const NamedPattern& envoy() const;
    const NamedPattern& alb() const;
    const NamedPattern& stream() const;
    const NamedPattern& pipe_table() const;
};

const AccessPatterns& access_patterns();

// The patterns the line rewrite and the detect read beside the records:
// the rewrite reads an nginx error line's groups from its opening alone.
const Regex& combined_pattern();
const Regex& nginx_error_pattern();
const Regex& nginx_error_opening_pattern();

// Reads one access line in the load-balancer, Envoy, uvicorn, combined or
// common dialect (tried in that order). A time found by the wrapper replaces
// the line's own; the load-balancer and Envoy records name their own source.
// `raw` is the record's raw line, which the record borrows; `lifetime` says
// whether the message and the time outlive the record too. A combined
// reading already made of the message may be handed in as `known`.
std::optional<AccessRecord> parse_access_message(std::string_view message, std::string_view source,
                                                 std::optional<std::string_view> time, std::string_view raw,
                                                 FieldLifetime lifetime = FieldLifetime::temporary,
                                                 const CombinedReading* known = nullptr);

// The record parse_access_message gives for a whole combined line, read
// into `fields`, under `source` and without a wrapper's time; the record
// borrows from `line`, the line itself, and from `source`, which outlives
// it too (a fixed name).
std::optional<AccessRecord> combined_access_record(const CommonLogFields& fields, std::string_view source,
                                                   std::string_view line);

// A time stamp in the record's compact form: ISO stamps as "date clock"
// without fraction or "Z"/"+" offset; other texts without " +0000",
// " +0800" and " UTC". A text already compact is borrowed when `lifetime`
// allows.
RecordText compact_time(std::string_view text, FieldLifetime lifetime = FieldLifetime::temporary);

// A log stream name shortened to its first two parts and the first 8 bytes
// of its last part, when it has three parts or more.
std::string compact_stream(std::string_view stream);

// A duration in seconds (a final "s" allowed), or written with its unit
// ("45ms", "12µs", "800ns"), as whole milliseconds,
// rounded half away from zero and saturated to the unsigned 64-bit range.
std::optional<std::uint64_t> parse_duration_ms(std::string_view text);

// The duration of the first word of the text that states its unit (a
// fraction of a second or a final "s", "ms", …) and that parse_duration_ms reads; a whole number
// of no stated unit is never read as one.
std::optional<std::uint64_t> first_duration_token(std::string_view text);

}  // namespace zantibrel::web_log
