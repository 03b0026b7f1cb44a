// MessageCatalog: one language's messages, key to text.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/messages/message_language.hpp"

namespace zantibrel {

// One language's messages: key to text. Ordered so that listings are stable;
// transparent so that lookups by string_view allocate nothing.
using MessageCatalog = std::map<std::string, std::string, std::less<>>;

// Reads a catalogue source: one JSON object whose members are all strings.
// Any other text gives the empty catalogue; nothing is reported.
MessageCatalog parse_message_catalog(std::string_view json_text);

// The process-wide catalogue of a language, parsed from its embedded source
// on first use (concurrent first callers wait for one parse) and kept for the
// life of the process.
const MessageCatalog& load_message_catalog(MessageLanguage language);

// The text of `key` in `language`, or nothing when that catalogue lacks it.
// The view stays valid for the rest of the process.
std::optional<std::string_view> lookup_message(MessageLanguage language, std::string_view key);

}  // namespace zantibrel
