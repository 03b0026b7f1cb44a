#include "core/compression_pipeline/chunk_placeholders.hpp"

#include <string_view>

#include "core/compression_pipeline/placeholder_words.hpp"

namespace zantibrel {

namespace {

// Whether the text names an entry of the chunk that has no new name yet.
bool waits_for_others(std::string_view text, const ChunkPlaceholderNames& unnamed) {
    bool waits = false;
    for_each_placeholder(text, [&](std::string_view word) { waits = waits || unnamed.contains(word); });
    return waits;
}

PlaceholderRename rename_by(const ChunkPlaceholderNames& names) {
    return [&names](std::string_view word) -> const std::string* {
        const auto found = names.find(word);
        return found == names.end() ? nullptr : &found->second;
    };
}

}  // namespace

ChunkPlaceholderNames adopt_chunk_entries(DictionaryManager& call, const DictionaryManager& chunk) {
    std::vector<DictionaryManager::Entry> pending = chunk.entries();
    ChunkPlaceholderNames names;
    ChunkPlaceholderNames unnamed;
    for (const auto& entry : pending) unnamed.emplace(entry.placeholder, std::string());
    const PlaceholderRename renamed = rename_by(names);
    std::string scratch;
    // An entry's text can only name entries made before it, so a pass in
    // the entries' order names nearly all; the rare rest waits for a later
    // pass, and an entry that would wait forever is taken as it is.
    while (!pending.empty()) {
        std::vector<DictionaryManager::Entry> waiting;
        for (auto& entry : pending) {
            if (waits_for_others(entry.text, unnamed)) {
                waiting.push_back(std::move(entry));
                continue;
            }
            std::string text(entry.text);
            rename_placeholders(text, renamed, scratch);
            unnamed.erase(entry.placeholder);
            names.emplace(std::move(entry.placeholder), call.adopt(entry.family, text));
        }
        if (waiting.size() == pending.size()) {
            for (const auto& entry : waiting) unnamed.erase(entry.placeholder);
        }
        pending = std::move(waiting);
    }
    return names;
}

void rename_chunk_placeholders(std::vector<Token>& tokens, const ChunkPlaceholderNames& names) {
    if (names.empty()) return;
    const PlaceholderRename renamed = rename_by(names);
    std::string scratch;
    for (Token& token : tokens) {
        for_each_token_text(token, [&](std::string& text) { rename_placeholders(text, renamed, scratch); });
    }
}

}  // namespace zantibrel
