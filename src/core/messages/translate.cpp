// translate: a message in the chosen language, else English, with its marks filled.

#include "core/messages/translate.hpp"

#include "base/utils/fill_marks.hpp"

namespace zantibrel {

std::string translate_in(MessageLanguage language, std::string_view key, std::span<const std::string_view> values,
                         MessageLookup lookup) {
    // English is consulted only when the chosen language lacks the key.
    std::optional<std::string_view> text = lookup(language, key);
    if (!text && language != MessageLanguage::English) text = lookup(MessageLanguage::English, key);
    return fill_marks(text.value_or(key), values);
}

std::string translate(std::string_view key, std::span<const std::string_view> values) {
    return translate_in(detect_message_language(), key, values);
}

}  // namespace zantibrel
