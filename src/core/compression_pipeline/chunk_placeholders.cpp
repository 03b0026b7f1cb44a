#include "core/compression_pipeline/chunk_placeholders.hpp"

#include <string_view>
#include <unordered_set>

#include "core/compression_pipeline/placeholder_words.hpp"

namespace zantibrel {

namespace {

using Entry = DictionaryManager::Entry;
using UnnamedEntries = std::unordered_set<std::string_view>;

// Whether the text names an entry of the chunk that has no new name yet.
bool waits_for_others(std::string_view text, const UnnamedEntries& unnamed) {
    bool waits = false;
    for_each_placeholder(text, [&](std::string_view word) { waits = waits || unnamed.contains(word); });
    return waits;
}

auto rename_by(const ChunkPlaceholderNames& names) {
    return [&names](std::string_view word) -> const std::string* {
        const auto found = names.find(word);
        return found == names.end() ? nullptr : &found->second;
    };
}

// Adopts the entries whose texts name placeholders, renamed first. An
// entry's text can only name entries made before it, so a pass in the
// entries' order names nearly all; the rare rest waits for a later pass,
// and an entry that would wait forever is taken as it is.
void adopt_entries_naming_others(DictionaryManager& call, std::vector<const Entry*> pending,
                                 ChunkPlaceholderNames& names) {
    UnnamedEntries unnamed;
    for (const Entry* entry : pending) unnamed.insert(entry->placeholder);
    const auto renamed = rename_by(names);
    std::string scratch;
    while (!pending.empty()) {
        std::vector<const Entry*> waiting;
        for (const Entry* entry : pending) {
            if (waits_for_others(entry->text, unnamed)) {
                waiting.push_back(entry);
                continue;
            }
            std::string text(entry->text);
            rename_placeholders(text, renamed, scratch);
            unnamed.erase(entry->placeholder);
            names.emplace(entry->placeholder, call.adopt(entry->family, text));
        }
        if (waiting.size() == pending.size()) {
            for (const Entry* entry : waiting) unnamed.erase(entry->placeholder);
        }
        pending = std::move(waiting);
    }
}

}  // namespace

ChunkPlaceholderNames adopt_chunk_entries(DictionaryManager& call, const DictionaryManager& chunk) {
    const std::vector<Entry> entries = chunk.entries();
    ChunkPlaceholderNames names;
    names.reserve(entries.size());
    // Most texts name no placeholder and are taken as they are.
    std::vector<const Entry*> naming_others;
    for (const Entry& entry : entries) {
        if (entry.text.find('$') == std::string_view::npos) {
            names.emplace(entry.placeholder, call.adopt(entry.family, entry.text));
        } else {
            naming_others.push_back(&entry);
        }
    }
    adopt_entries_naming_others(call, std::move(naming_others), names);
    return names;
}

void rename_chunk_placeholders(std::vector<Token>& tokens, const ChunkPlaceholderNames& names) {
    if (names.empty()) return;
    const auto renamed = rename_by(names);
    std::string scratch;
    for (Token& token : tokens) {
        for_each_token_text(token, [&](std::string& text) { rename_placeholders(text, renamed, scratch); });
    }
}

}  // namespace zantibrel
