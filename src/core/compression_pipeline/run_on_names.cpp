// The net under every slice's compact form: no name of an entry that what follows it would run on.

#include "core/compression_pipeline/run_on_names.hpp"

#include <string>
#include <string_view>

#include "core/compression_pipeline/placeholder_words.hpp"
#include "core/dictionary_engine/digit_token_search.hpp"

namespace zantibrel {

namespace {

// Whether `name` is one of the manager's entries, read as the restore reads it.
bool names_entry(std::string_view name, const DictionaryManager& manager) {
    return manager.text_for_token(name).has_value();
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
