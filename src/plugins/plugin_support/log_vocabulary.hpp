// The words logs share for what went wrong: error levels, error statuses, and the keys of a record's level and message.
#pragma once

#include <array>
#include <string_view>

namespace zantibrel {

// Keys under which loggers write a record's level, in the order a reader
// prefers them; compared ignoring ASCII case ("LogLevel", "SeverityLevel").
inline constexpr std::array<std::string_view, 10> kLogLevelKeys = {
    "level",     "severity", "lvl",           "levelname",    "loglevel",
    "log.level", "@l",       "severitylevel", "severitytext", "severity_text"};

// Keys under which loggers write a record's message, in the order a reader
// prefers them; compared ignoring ASCII case.
inline constexpr std::array<std::string_view, 7> kLogMessageKeys = {"message", "msg", "log",  "content",
                                                                    "@m",      "@mt", "event"};

// Whether a key is one of the level keys above, ASCII case ignored.
bool is_json_level_key(std::string_view key);

// Whether a key is one of the message keys above, ASCII case ignored.
bool is_log_message_key(std::string_view key);

// Whether a level, as a whole word and ASCII case ignored, is of error rank:
// error, fatal, panic, critical, severe, alert, emergency and the forms
// loggers abbreviate them to (err, eror, e, crit, emerg). A warning is no error.
bool is_error_level(std::string_view level);

// Whether an HTTP status, written as three digits, reports an error: of the
// client (400 to 499) or of the server (500 to 599).
bool is_error_status(std::string_view status);

}  // namespace zantibrel
