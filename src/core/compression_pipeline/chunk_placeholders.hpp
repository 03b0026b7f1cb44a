// A chunk's placeholders under their names in the call's manager, and the renaming that applies them.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/dictionary_manager/dictionary_manager.hpp"
#include "result/token.hpp"

namespace zantibrel {

// One number for each of a chunk's entries, by family and id: what the
// entry is to the call's adoption. A chunk hands out its ids nearly
// densely from its family's first one on, so each family's numbers stand
// in a list by id less that first id: a word is looked up by reading its
// id, not by hashing its text. Ids far beyond the family's entry count
// (where the input's own words made the chunk skip many) go to a map. A
// listed number takes 32 bits: a call's id past them, which only a call of
// billions of ids makes, stands in the map too.
class ChunkEntryNumbers {
public:
    using EntryFamily = DictionaryManager::EntryFamily;
    using FamilyAndId = std::pair<EntryFamily, std::uint64_t>;

    // While the chunk's entries are adopted, an entry's number is its id in
    // the call's manager, or one of these states; the call's ids never
    // reach them.
    // An entry nothing has asked for yet, or no entry at all.
    static constexpr std::uint64_t kUnread = 0;
    // An entry the result reads whose new name is not known yet, which a
    // text naming it waits for.
    static constexpr std::uint64_t kWaiting = std::numeric_limits<std::uint64_t>::max();
    // An entry the result reads that no text waits for any longer: a text
    // naming it before it has its new name keeps the word as written.
    static constexpr std::uint64_t kNotWaitedFor = kWaiting - 1;

    // Room for the entries `chunk` holds, every one unread.
    explicit ChunkEntryNumbers(const DictionaryManager& chunk);

    std::uint64_t get(const FamilyAndId& entry) const;
    void set(const FamilyAndId& entry, std::uint64_t number);
    // How many entries the chunk held.
    std::size_t entry_count() const { return entry_count_; }

private:
    // A listed number: the states' own codes, the call's id where it is
    // below them, or kInMap for one the map holds.
    using Code = std::uint32_t;
    static constexpr Code kWaitingCode = std::numeric_limits<Code>::max();
    static constexpr Code kNotWaitedForCode = kWaitingCode - 1;
    static constexpr Code kInMap = kWaitingCode - 2;
    static Code code_of(std::uint64_t number);
    static std::uint64_t number_of(Code code);

    struct Family {
        std::uint64_t first_id = 0;
        std::vector<Code> listed;  // by id less first_id
        // The numbers of ids past the list, and those coded kInMap.
        std::unordered_map<std::uint64_t, std::uint64_t> beyond;
    };
    static constexpr std::size_t kFamilies = 4;

    std::array<Family, kFamilies> families_;
    std::size_t entry_count_ = 0;
};

// A chunk's placeholders under their names in the call's manager: each
// adopted entry's id there, its placeholder written where a word is renamed.
class ChunkPlaceholderNames {
public:
    ChunkPlaceholderNames(ChunkEntryNumbers call_ids, std::size_t adopted)
        : call_ids_(std::move(call_ids)), adopted_(adopted) {}

    // The new name of the chunk's placeholder `word` (exactly as the chunk
    // wrote it), or nothing for any other word.
    std::optional<std::string> find(std::string_view word) const;
    bool empty() const { return adopted_ == 0; }
    // How many entries the chunk's own manager held, adopted or not.
    std::size_t chunk_entries() const { return call_ids_.entry_count(); }

private:
    ChunkEntryNumbers call_ids_;  // the call's id of each adopted entry
    std::size_t adopted_ = 0;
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
// the result would drop it, as it does every entry nothing names. The
// chunk's manager is read no more once its entries are taken, and is left
// with none.
ChunkPlaceholderNames adopt_chunk_entries(DictionaryManager& call, DictionaryManager&& chunk,
                                          std::vector<Token>& tokens);

// Renames the chunk's placeholders in its tokens.
void rename_chunk_placeholders(std::vector<Token>& tokens, const ChunkPlaceholderNames& names);

}  // namespace zantibrel
