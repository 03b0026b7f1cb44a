// Adopting a chunk's placeholder entries into the call's manager and renaming them in its tokens.

#include "core/compression_pipeline/chunk_placeholders.hpp"

#include <optional>
#include <string_view>
#include <set>
#include <unordered_map>
#include <utility>

#include "core/compression_pipeline/placeholder_name.hpp"
#include "core/compression_pipeline/placeholder_words.hpp"
#include "core/dictionary_manager/directory_trie.hpp"
#include "base/utils/thread_stop_check.hpp"

namespace zantibrel {

namespace {

using Entry = DictionaryManager::Entry;
using FamilyAndId = std::pair<DictionaryManager::EntryFamily, std::uint64_t>;
// By family and id, which name an entry as its placeholder does.
using UnnamedEntries = std::set<FamilyAndId>;

// How many entries ahead of its adoption an entry's slot is asked for.
constexpr std::size_t kAdoptReadAhead = 12;

auto rename_by(const ChunkPlaceholderNames& names) {
    return [&names](std::string_view word) { return names.find(word); };
}

// The families' placeholder prefixes, in the order of EntryFamily.
constexpr std::array<std::string_view, 4> kFamilyPrefixes{"P", "PK", "M", "C"};
static_assert(are_short_families(kFamilyPrefixes));

// The family and id of a word written the way a manager writes its
// placeholders.
std::optional<FamilyAndId> family_and_id(std::string_view word) {
    const auto name = parse_placeholder_name(word);
    if (!name) return std::nullopt;
    const std::size_t family = short_family_slot(name->family, kFamilyPrefixes);
    if (family == kFamilyPrefixes.size()) return std::nullopt;
    return std::pair{static_cast<DictionaryManager::EntryFamily>(family), name->number};
}

// Whether the text names an entry of the chunk that has no new name yet.
bool waits_for_others(std::string_view text, const UnnamedEntries& unnamed) {
    bool waits = false;
    for_each_placeholder(text, [&](std::string_view word) {
        if (waits) return;
        const auto named = family_and_id(word);
        waits = named && unnamed.contains(*named);
    });
    return waits;
}

// Adopts the entries whose texts name placeholders, renamed first. An
// entry's text can only name entries made before it, so a pass in the
// entries' order names nearly all; the rare rest waits for a later pass,
// and an entry that would wait forever is taken as it is.
void adopt_entries_naming_others(DictionaryManager& call, std::vector<const Entry*> pending,
                                 ChunkPlaceholderNames& names) {
    UnnamedEntries unnamed;
    for (const Entry* entry : pending) unnamed.emplace(entry->family, entry->id);
    const auto renamed = rename_by(names);
    std::string scratch;
    while (!pending.empty()) {
        std::vector<const Entry*> waiting;
        for (const Entry* entry : pending) {
            stop_if_asked_now_and_then();
            if (waits_for_others(entry->text, unnamed)) {
                waiting.push_back(entry);
                continue;
            }
            std::string text(entry->text);
            rename_placeholders(text, renamed, scratch);
            unnamed.erase({entry->family, entry->id});
            names.add(entry->family, entry->id, call.adopt(entry->family, text));
        }
        if (waiting.size() == pending.size()) {
            for (const Entry* entry : waiting) unnamed.erase({entry->family, entry->id});
        }
        pending = std::move(waiting);
    }
}

// The key of an entry among a chunk's, from its family and id.
std::uint64_t entry_key(const FamilyAndId& entry) {
    return (entry.second << 2) | static_cast<std::uint64_t>(entry.first);
}

// The chunk's entries the result can read: those its tokens name, the paths
// building the dictionary counts whether or not they are named, and every
// entry their texts name. The rest a plugin made and then did not use
// (a compaction that came out no shorter gives its slice back as written):
// adopted, each would be copied, indexed and numbered only to be dropped.
std::vector<const Entry*> entries_read(const std::vector<Entry>& entries, std::vector<Token>& tokens) {
    std::unordered_map<std::uint64_t, std::size_t> index_of;
    index_of.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        stop_if_asked_now_and_then();
        index_of.emplace(entry_key({entries[i].family, entries[i].id}), i);
    }
    std::vector<bool> read(entries.size(), false);
    std::vector<std::size_t> unvisited;
    const auto mark = [&](std::size_t i) {
        if (read[i]) return;
        read[i] = true;
        unvisited.push_back(i);
    };
    const auto mark_named = [&](std::string_view word) {
        const auto named = family_and_id(word);
        if (!named) return;
        const auto found = index_of.find(entry_key(*named));
        if (found != index_of.end()) mark(found->second);
    };
    for (Token& token : tokens) {
        for_each_token_text(token, [&](const std::string& text) { for_each_placeholder(text, mark_named); });
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        stop_if_asked_now_and_then();
        if (entries[i].family == DictionaryManager::EntryFamily::path && counts_toward_directories(entries[i].text)) {
            mark(i);
        }
    }
    while (!unvisited.empty()) {
        const std::size_t i = unvisited.back();
        unvisited.pop_back();
        for_each_placeholder(entries[i].text, mark_named);
    }
    std::vector<const Entry*> kept;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (read[i]) kept.push_back(&entries[i]);
    }
    return kept;
}

}  // namespace

ChunkPlaceholderNames::ChunkPlaceholderNames(std::size_t entry_count)
    : listed_ids_(4 * std::uint64_t{entry_count} + 1024), chunk_entries_(entry_count) {}

void ChunkPlaceholderNames::add(EntryFamily family, std::uint64_t id, std::string name) {
    const auto f = static_cast<std::size_t>(family);
    ++count_;
    if (id >= listed_ids_) {
        beyond_[f].insert_or_assign(id, std::move(name));
        return;
    }
    if (listed_[f].size() <= id) listed_[f].resize(id + 1);
    listed_[f][id] = std::move(name);
}

const std::string* ChunkPlaceholderNames::find(std::string_view word) const {
    const auto placeholder = family_and_id(word);
    if (!placeholder) return nullptr;
    const auto f = static_cast<std::size_t>(placeholder->first);
    const std::uint64_t id = placeholder->second;
    if (id >= listed_ids_) {
        const auto found = beyond_[f].find(id);
        return found == beyond_[f].end() ? nullptr : &found->second;
    }
    return id < listed_[f].size() && !listed_[f][id].empty() ? &listed_[f][id] : nullptr;
}

ChunkPlaceholderNames adopt_chunk_entries(DictionaryManager& call, const DictionaryManager& chunk,
                                          std::vector<Token>& tokens) {
    const std::vector<Entry> entries = chunk.entries();
    const std::vector<const Entry*> read = entries_read(entries, tokens);
    ChunkPlaceholderNames names(entries.size());
    // Most texts name no placeholder and are taken as they are.
    std::vector<const Entry*> naming_others;
    for (std::size_t next = 0; next < read.size(); ++next) {
        stop_if_asked_now_and_then();
        // The call's tables are large and far from the cache: each entry's
        // slot is asked for some entries ahead, so its search need not wait.
        if (next + kAdoptReadAhead < read.size()) call.prefetch_adopt(*read[next + kAdoptReadAhead]);
        const Entry& entry = *read[next];
        if (entry.text.find('$') == std::string_view::npos) {
            names.add(entry.family, entry.id, call.adopt(entry));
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
