// The net under every slice's compact form: no name of an entry that what follows it would run on.

#include "core/compression_pipeline/run_on_names.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "core/compression_pipeline/placeholder_name.hpp"
#include "core/compression_pipeline/placeholder_words.hpp"
#include "core/dictionary_engine/digit_token_search.hpp"

namespace zantibrel {

namespace {

using EntryFamily = DictionaryManager::EntryFamily;

std::optional<EntryFamily> entry_family(std::string_view family) {
    if (family == "P") return EntryFamily::path;
    if (family == "PK") return EntryFamily::package;
    if (family == "M") return EntryFamily::macro;
    if (family == "C") return EntryFamily::command;
    return std::nullopt;
}

bool names_entry(std::string_view name, const DictionaryManager& manager) {
    const auto parsed = parse_placeholder_name(name);
    if (!parsed) return false;
    const auto family = entry_family(parsed->family);
    return family && manager.entry(*family, parsed->number).has_value();
}

bool holds_run_on_entry_name(std::string_view text, const DictionaryManager& manager) {
    for (auto token = find_run_on_name(text, 0); token; token = find_run_on_name(text, token->second)) {
        if (names_entry(text.substr(token->first, token->second - token->first), manager)) return true;
    }
    return false;
}

}  // namespace

bool names_an_entry_run_on(std::vector<Token>& tokens, const DictionaryManager& manager) {
    bool found = false;
    // The text of the text token before, which the restore joins to the next.
    std::string_view joined_before;
    for (Token& token : tokens) {
        const bool joined = token.is_text();
        for_each_token_text(token, [&](const std::string& text) {
            found = found || holds_run_on_entry_name(text, manager) ||
                    (joined && names_entry(name_run_into(joined_before, text, 0), manager));
        });
        if (found) return true;
        joined_before = joined ? std::string_view(token.text_value()) : std::string_view();
    }
    return false;
}

}  // namespace zantibrel
