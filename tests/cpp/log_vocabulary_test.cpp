// The kit's one vocabulary of trouble: error levels, error words, error statuses, level and message keys.
#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "base/utils/error_words.hpp"
#include "plugins/plugin_support/log_vocabulary.hpp"

namespace zantibrel {
namespace {

// The whole text has to be the level: "ERRORS" and " ERROR" fail although they hold the word, so a
// caller must cut blanks off first. Of the single letters here "E" counts, while "W" and "F" do
// not.
TEST(LogVocabulary, ErrorLevelsAreWholeWordsInAnyCaseAndNoWarning) {
    const std::pair<std::string_view, bool> levels[] = {
        {"error", true},     {"Fatal", true}, {"SEVERE", true}, {"CRITICAL", true}, {"ERR", true},
        {"EMERGENCY", true}, {"ALERT", true}, {"E", true},      {"panic", true},    {"crit", true},
        {"WARN", false},     {"W", false},    {"F", false},     {"warning", false}, {"ERRORS", false},
        {" ERROR", false},   {"LOG", false},  {"", false},
    };
    for (const auto& [level, expected] : levels) EXPECT_EQ(is_error_level(level), expected) << level;
}

// Unlike is_error_level, this looks anywhere in the text, so "terror" counts for the "error"
// inside it. The two lists differ as well: "err" is a level but no error word, and as one it would
// also match inside "merry".
TEST(LogVocabulary, ErrorWordsStandInsideLongerWords) {
    const std::pair<std::string_view, bool> words[] = {
        {"errors", true},    {"terror", true},       {"ErrorCode", true},
        {"PANIC", true},     {"Traceback", true},    {"NullPointerException", true},
        {"fatality", true},  {"login failed", true}, {"permission denied", true},
        {"all good", false}, {"err", false},
    };
    for (const auto& [text, expected] : words) EXPECT_EQ(holds_error_word(text), expected) << text;
}

// A status is three digits from 400 to 599, with "399" and "600" just outside. "4" and "4000"
// start with the right digit but have the wrong length, and "5xx" fails on its letters.
TEST(LogVocabulary, AnErrorStatusIsAClientOrServerError) {
    const std::pair<std::string_view, bool> statuses[] = {
        {"400", true},  {"403", true},  {"404", true}, {"500", true},   {"599", true},  {"399", false},
        {"200", false}, {"600", false}, {"4", false},  {"4000", false}, {"5xx", false}, {"", false},
    };
    for (const auto& [status, expected] : statuses) EXPECT_EQ(is_error_status(status), expected) << status;
}

// The tables cross-check each other: "level" must not pass as a message key, nor "msg" as a level
// key.
TEST(LogVocabulary, LevelAndMessageKeysInAnyCase) {
    const std::pair<std::string_view, bool> level_keys[] = {
        {"level", true}, {"Severity", true}, {"LogLevel", true}, {"SeverityLevel", true}, {"levelName", true},
        {"@l", true},    {"status", false},  {"type", false},    {"priority", false},     {"msg", false},
    };
    for (const auto& [key, expected] : level_keys) EXPECT_EQ(is_json_level_key(key), expected) << key;
    const std::pair<std::string_view, bool> message_keys[] = {
        {"message", true}, {"Message", true}, {"msg", true},    {"log", true},   {"content", true},
        {"@m", true},      {"@mt", true},     {"level", false}, {"text", false}, {"event", true},
    };
    for (const auto& [key, expected] : message_keys) EXPECT_EQ(is_log_message_key(key), expected) << key;
}

}  // namespace
}  // namespace zantibrel
