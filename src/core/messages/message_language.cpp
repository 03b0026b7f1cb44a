// Choosing the message language from the locale variables of the environment.

#include "core/messages/message_language.hpp"

#include <array>
#include <cstdlib>
#include <utility>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/utf8.hpp"

namespace zantibrel {
namespace {

// Turns the locale text of the environment into one message language. Detection takes the first
// usable variable, asks the preferred-language reader when that leaves an empty text, and hands
// the result to message_language_for_locale, which normalises it and matches prefixes. Both
// sources are passed in as functions, so the choice can run without the real environment.
std::string normalise_locale(std::string_view locale) {
    std::string out(locale);
    for (char& c : out) {
        c = to_ascii_lower(c);
        if (c == '_') c = '-';
    }
    return out;
}

// Linux keeps the interface language in the locale variables only, so there
// is no further system setting to ask.
std::optional<std::string> no_preferred_language() { return std::nullopt; }

std::optional<std::string> read_process_environment(std::string_view name) {
    // getenv needs a terminated string, which a string_view does not promise, hence the temporary
    // copy.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace

MessageLanguage message_language_for_locale(std::string_view locale) {
    const std::string s = normalise_locale(locale);
    const std::string_view view = s;
    // These must be tried before the table below, whose "zh" entry would also match them:
    // "zh_TW.UTF-8" becomes "zh-tw.utf-8" and has to stop here, while "zh_CN" goes on to
    // Simplified Chinese.
    for (const std::string_view traditional : {"zh-tw", "zh-hk", "zh-mo", "zh-hant"}) {
        if (view.starts_with(traditional)) return MessageLanguage::TraditionalChinese;
    }
    struct Prefix {
        std::string_view prefix;
        MessageLanguage language;
    };
    static constexpr std::array<Prefix, 8> kPrefixes{{
        {"zh", MessageLanguage::SimplifiedChinese},
        {"ar", MessageLanguage::Arabic},
        {"de", MessageLanguage::German},
        {"es", MessageLanguage::Spanish},
        {"fr", MessageLanguage::French},
        {"ja", MessageLanguage::Japanese},
        {"ko", MessageLanguage::Korean},
        {"ru", MessageLanguage::Russian},
    }};
    for (const auto& [prefix, language] : kPrefixes) {
        if (view.starts_with(prefix)) return language;
    }
    // "en-us", "c" and the empty text match no prefix and end here.
    return MessageLanguage::English;
}

MessageLanguage detect_message_language_with(const EnvironmentReader& environment,
                                             const PreferredLanguageReader& preferred_language) {
    static constexpr std::array<std::string_view, 5> kVariables{"KORVELIN_LOCALE", "LANGUAGE", "LC_ALL", "LC_MESSAGES",
                                                                "LANG"};
    std::string locale;
    for (const std::string_view name : kVariables) {
        std::optional<std::string> value = environment(name);
        // An unset or malformed value moves on to the next variable, but an empty one ends the
        // search: with LANGUAGE set to nothing and LANG=de_DE, LANG is not read.
        if (!value || !is_valid_utf8(*value)) continue;
        locale = std::move(*value);
        break;
    }
    // Reached with an empty text both when no variable was usable and when the deciding one was
    // empty.
    if (locale.empty()) locale = preferred_language().value_or(std::string());
    return message_language_for_locale(locale);
}

MessageLanguage detect_message_language() {
    return detect_message_language_with(read_process_environment, no_preferred_language);
}

}  // namespace zantibrel
