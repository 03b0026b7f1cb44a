// translate: the message for a key in the chosen language, its "{}" marks filled.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/messages/message_catalog.hpp"
#include "core/messages/message_language.hpp"

namespace zantibrel {

using MessageLookup = std::optional<std::string_view> (*)(MessageLanguage, std::string_view key);

// The message for `key` in `language`, else in English, else the key itself,
// with its "{}" marks filled by the values in order (see fill_marks). Callers
// turn their values into text first: numbers in decimal, paths in display form.
std::string translate_in(MessageLanguage language, std::string_view key, std::span<const std::string_view> values,
                         MessageLookup lookup = lookup_message);

// The same in the language the environment asks for, chosen on every call.
std::string translate(std::string_view key, std::span<const std::string_view> values);

inline std::string translate(std::string_view key, std::initializer_list<std::string_view> values) {
    return translate(key, std::span<const std::string_view>(values.begin(), values.size()));
}

}  // namespace zantibrel
