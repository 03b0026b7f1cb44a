// Parsing, loading and looking up the message catalogues.

#include "core/messages/message_catalog.hpp"

#include <array>
#include <mutex>

#include <nlohmann/json.hpp>

#include "core/messages/embedded_catalogs.hpp"

namespace zantibrel {

// Turns JSON text into per-language maps and answers key lookups from them. A lookup goes through
// load_message_catalog, which parses a language's source once, under that language's own flag, and
// afterwards hands out the same map. Nothing here changes a map once it is built, so lookups read
// it without a lock and return views into its strings.
MessageCatalog parse_message_catalog(std::string_view json_text) {
    const nlohmann::json document = nlohmann::json::parse(json_text, nullptr, /*allow_exceptions=*/false);
    if (!document.is_object()) return {};
    MessageCatalog catalog;
    for (const auto& [key, value] : document.items()) {
        // One member that is not a string discards the entries already collected too:
        // {"a":"x","b":1} gives an empty catalogue.
        if (!value.is_string()) return {};
        catalog.emplace(key, value.get<std::string>());
    }
    return catalog;
}

const MessageCatalog& load_message_catalog(MessageLanguage language) {
    // Never destroyed: a message may still be emitted while the process ends.
    static auto* const catalogs = new std::array<MessageCatalog, kMessageLanguageCount>();
    static auto* const built = new std::array<std::once_flag, kMessageLanguageCount>();
    const std::size_t index = message_language_index(language);
    // A source that does not parse leaves an empty map, and the flag still counts as done, so it
    // is not tried again.
    std::call_once((*built)[index],
                   [&] { (*catalogs)[index] = parse_message_catalog(embedded_catalog_source(language)); });
    return (*catalogs)[index];
}

std::optional<std::string_view> lookup_message(MessageLanguage language, std::string_view key) {
    const MessageCatalog& catalog = load_message_catalog(language);
    const auto found = catalog.find(key);
    if (found == catalog.end()) return std::nullopt;
    return std::string_view(found->second);
}

}  // namespace zantibrel
