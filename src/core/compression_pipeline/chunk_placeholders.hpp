// A chunk's placeholders under their names in the call's manager, and the renaming that applies them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/dictionary_manager/dictionary_manager.hpp"
#include "result/token.hpp"

namespace zantibrel {

// A chunk's placeholders under their names in the call's manager. A chunk
// hands out its ids nearly densely, so each family's names stand in a list
// by id: a word is looked up by reading its id, not by hashing its text.
// Ids far beyond the chunk's entry count (where the input's own words made
// the chunk skip many) go to a map instead.
class ChunkPlaceholderNames {
public:
    using EntryFamily = DictionaryManager::EntryFamily;

    // For a chunk of `entry_count` entries.
    explicit ChunkPlaceholderNames(std::size_t entry_count = 0);

    void add(EntryFamily family, std::uint64_t id, std::string name);
    // The new name of the chunk's placeholder `word` (exactly as the chunk
    // wrote it), or null for any other word.
    const std::string* find(std::string_view word) const;
    bool empty() const { return count_ == 0; }
    // How many entries the chunk's own manager held, adopted or not.
    std::size_t chunk_entries() const { return chunk_entries_; }

private:
    static constexpr std::size_t kFamilies = 4;

    std::uint64_t listed_ids_;                                // ids below this stand in the lists
    std::array<std::vector<std::string>, kFamilies> listed_;  // by id; empty: no entry
    std::array<std::unordered_map<std::uint64_t, std::string>, kFamilies> beyond_;
    std::size_t count_ = 0;
    std::size_t chunk_entries_;
};

// Each chunk of the parallel road interns into a manager of its own, so its
// placeholders, and whatever a plugin decides from their length, do not
// depend on which worker ran first. Here the chunk's entries take their
// places in the call's manager: one text keeps one entry however many
// chunks hold it, and placeholders inside an entry's text are renamed
// before the text is compared. Chunks may do this at once, in any order:
// the call's ids are numbered again by first appearance once the result is
// joined, and nothing is decided from them before. An entry that neither
// the chunk's `tokens` nor building the dictionary can read is not adopted:
// the result would drop it, as it does every entry nothing names.
ChunkPlaceholderNames adopt_chunk_entries(DictionaryManager& call, const DictionaryManager& chunk,
                                          std::vector<Token>& tokens);

// Renames the chunk's placeholders in its tokens.
void rename_chunk_placeholders(std::vector<Token>& tokens, const ChunkPlaceholderNames& names);

}  // namespace zantibrel
