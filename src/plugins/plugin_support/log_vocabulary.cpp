// The words logs share for what went wrong: error levels, error statuses, and the keys of a record's level and message.
#include "plugins/plugin_support/log_vocabulary.hpp"

#include "base/utils/ascii_classes.hpp"
#include "base/utils/text_search.hpp"

namespace zantibrel {

bool is_json_level_key(std::string_view key) { return equals_any_ignoring_ascii_case(key, kLogLevelKeys); }

bool is_log_message_key(std::string_view key) { return equals_any_ignoring_ascii_case(key, kLogMessageKeys); }

bool is_error_level(std::string_view level) {
    static constexpr std::array<std::string_view, 12> kLevels = {
        "error", "err", "eror", "e", "fatal", "panic", "critical", "crit", "severe", "alert", "emergency", "emerg"};
    return equals_any_ignoring_ascii_case(level, kLevels);
}

bool is_error_status(std::string_view status) {
    return status.size() == 3 && (status[0] == '4' || status[0] == '5') && is_ascii_digit(status[1]) &&
           is_ascii_digit(status[2]);
}

}  // namespace zantibrel
