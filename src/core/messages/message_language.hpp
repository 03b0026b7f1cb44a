// MessageLanguage: the languages of the message catalogues, and the one a process uses.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zantibrel {

// The languages of the message catalogues, in catalogue order.
enum class MessageLanguage {
    English,
    SimplifiedChinese,
    Arabic,
    German,
    Spanish,
    French,
    Japanese,
    Korean,
    Russian,
    TraditionalChinese,
};

inline constexpr std::size_t kMessageLanguageCount = 10;

inline constexpr std::size_t message_language_index(MessageLanguage language) {
    return static_cast<std::size_t>(language);
}

// The value of an environment variable, or nothing when it is not set.
using EnvironmentReader = std::function<std::optional<std::string>(std::string_view name)>;
// The first of the user's preferred interface languages ("zh-TW", "en-US"),
// or nothing when the system offers none.
using PreferredLanguageReader = std::function<std::optional<std::string>()>;

// The language a locale or language name asks for. Only its beginning counts,
// after lower-casing ASCII letters and turning "_" into "-", so codesets,
// modifiers and colon lists ("de_DE.UTF-8@euro", "fr:en") need no stripping.
MessageLanguage message_language_for_locale(std::string_view locale);

// Reads KORVELIN_LOCALE, LANGUAGE, LC_ALL, LC_MESSAGES and LANG in this order;
// the first one set decides, even when it is set to the empty text. A value
// that is not valid UTF-8 counts as not set. When the deciding value is empty
// the system's preferred language is asked; without one, English.
MessageLanguage detect_message_language_with(const EnvironmentReader& environment,
                                             const PreferredLanguageReader& preferred_language);

// The same over the process environment; chosen afresh on every call.
MessageLanguage detect_message_language();

}  // namespace zantibrel
