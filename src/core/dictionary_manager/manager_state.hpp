// The dictionary manager's state: each placeholder kind's entries and id counter.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/dictionary_manager/dictionary_manager.hpp"
#include "core/dictionary_manager/id_slots.hpp"
#include "core/dictionary_manager/input_placeholders.hpp"
#include "core/dictionary_manager/sharded_map.hpp"

namespace zantibrel {

// The entries of one placeholder kind and its id counter. Each text is held
// once, as a key of the value map; the id slots point at it.
struct EntryKind {
    // The longest prefix ("$PK"): a placeholder is written in a buffer of
    // fixed size.
    static constexpr std::size_t kMaxPrefixBytes = 3;

    template <std::size_t Size>
    EntryKind(const char (&placeholder_prefix)[Size], std::optional<std::size_t> id_block_kind)
        : prefix(placeholder_prefix, Size - 1), block_kind(id_block_kind) {
        static_assert(Size - 1 <= kMaxPrefixBytes);
    }

    std::string_view prefix;
    // Which per-thread id block the kind draws from; none: one id at a time.
    std::optional<std::size_t> block_kind;
    ShardedMap by_value;
    IdSlots texts;
    std::atomic<std::uint64_t> counter{1};

    std::string placeholder(std::uint64_t id) const;

    // Every stored text in id order (each knows its id), so that what is
    // built from them repeats whatever the hash order of the maps. The texts stay valid
    // while the manager lives: entries are never removed, and texts never
    // move. The placeholders are made by whoever copies the entries out: a
    // large dictionary's list would otherwise hold a text per entry more.
    std::vector<const StoredText*> entries_in_id_order() const;
    // The same list, each part of the id slots let go once listed (and
    // its freed pages handed back a step at a time): for a kind whose ids
    // are looked up no more. Leaves no id with a text.
    std::vector<const StoredText*> take_entries_in_id_order();
};

// Where a manager's new ids come from: its per-thread id blocks, named by
// its serial, and the input's placeholder-like words it must skip.
struct IdSource {
    std::uint64_t manager_serial;
    const InputPlaceholders& avoided;
};

struct DictionaryManager::State {
    using EntryFamily = DictionaryManager::EntryFamily;

    std::uint64_t serial;
    std::shared_ptr<InputPlaceholders> input_placeholders = std::make_shared<InputPlaceholders>();
    EntryKind paths{"$P", 0};
    EntryKind packages{"$PK", 1};
    EntryKind macros{"$M", 2};
    EntryKind commands{"$C", std::nullopt};

    EntryKind& kind(EntryFamily family);
    IdSource id_source() const { return {serial, *input_placeholders}; }
};

}  // namespace zantibrel
