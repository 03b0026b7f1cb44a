// DictionaryManager: the shared store of one compress call's placeholder entries.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary_manager/input_placeholders.hpp"
#include "result/section_entries.hpp"
#include "result/dictionary.hpp"

namespace zantibrel {

// The shared, internally synchronised store of the placeholder entries of one
// compress call: paths ("$P{n}"), packages ("$PK{n}"), macros and repeated
// texts ("$M{n}") and compile commands ("$C{n}"). Safe for concurrent use by
// every thread of the call.
class DictionaryManager {
public:
    DictionaryManager();
    ~DictionaryManager();
    DictionaryManager(const DictionaryManager&) = delete;
    DictionaryManager& operator=(const DictionaryManager&) = delete;

    // Keeps every placeholder this manager hands out from now on apart from
    // the placeholder-like words of `input`, so that the restore never
    // mistakes the input's own words for placeholders. Called before any
    // thread interns, with the whole input of the call.
    void avoid_placeholders_of(std::string_view input);

    // Makes this manager keep apart from the same words as `other`, sharing
    // the record of them: for the managers of one call's chunks.
    void avoid_placeholders_as(const DictionaryManager& other);

    // The words this manager keeps its placeholders apart from.
    const InputPlaceholders& avoided_placeholders() const;

    std::string intern_path(std::string_view path);
    std::string intern_package(std::string_view package);
    std::string intern_macro(std::string_view value);
    void intern_macros(const std::vector<std::string_view>& values);
    void intern_commands(const std::vector<std::string_view>& commands);

    // The path stored under one exact "$P{n}" token, if any.
    std::optional<std::string> path_for_token(std::string_view token) const;
    // The text stored under one exact placeholder of any kind ("$P{n}",
    // "$PK{n}", "$M{n}", "$C{n}"), if any; valid while the manager lives.
    std::optional<std::string_view> text_for_token(std::string_view token) const;

    // A snapshot of everything interned so far, shared directories folded
    // into "$D{n}" placeholders.
    Dictionary build_dictionary() const;
    // The same snapshot's numbered sections, each a list of its entries in
    // the section's order, none indexed; the dictionary's other sections are
    // empty.
    SectionEntries build_section_entries() const;
    // The same sections, for a manager whose call reads it no more: each
    // kind's id slots go as soon as its texts are listed, and every entry
    // once the sections hold them (release_entries). The slots of a large
    // dictionary would otherwise sit beside its listed texts and the new
    // sections.
    SectionEntries take_section_entries();

    // Lets go of the room that finds a text's placeholder, keeping every
    // entry: for a manager the rest of whose call only reads it (its
    // dictionary is built from the entries alone). A text interned
    // afterwards gets the placeholder it
    // would have got, the room made again first.
    void release_lookup();

    // Lets every entry go, keeping the words it keeps apart from: for a
    // manager whose call has its dictionary built and which no later call
    // reads. A large call's entries would otherwise sit beside the
    // dictionary's own copies of them until the call ends.
    void release_entries();

    enum class EntryFamily { path, package, macro, command };

    // One entry as interned: its family, its id (its placeholder is the
    // family's prefix and the id) and its text (valid while the manager
    // lives).
    struct Entry {
        EntryFamily family;
        std::uint64_t id;
        std::string_view text;
    };
    // An entry with the hash its text is stored under, made once for an
    // entry both asked near and adopted.
    struct HashedEntry {
        Entry entry{};
        std::size_t hash = 0;
    };
    static HashedEntry hashed(const Entry& entry);

    // Visits every entry: the paths, the packages, the macros, then the
    // commands, each family in the order of its ids. Nothing is listed: a
    // large manager's list would take a large share of its own room.
    void for_each_entry(const std::function<void(const Entry&)>& visit) const;
    // Visits every entry once more, family by family in the order the
    // texts are stored, and leaves the manager with none (as
    // release_entries), its room going as the visit goes: the id slots and
    // the room that finds a text first, then each block of texts once its
    // entries are visited. `before_texts_go` is called before each block
    // goes, when the entries visited are still there to read; no entry
    // visited may be read after it. For a manager whose entries are copied
    // elsewhere, so that the copies take the room the entries leave.
    void take_each_entry(const std::function<void(const Entry&)>& visit,
                         const std::function<void()>& before_texts_go) &&;
    // The entry of `family` under `id`, if any.
    std::optional<Entry> entry(EntryFamily family, std::uint64_t id) const;
    // Whether the manager has handed out no id yet: one that interns from
    // now on hands out the ids a new manager would.
    bool has_given_no_id() const;

    // The id of `text` as an entry of `family`, made on first sight
    // whatever the text's length: for entries another manager already
    // accepted.
    std::uint64_t adopt(EntryFamily family, std::string_view text);
    // The same for another manager's entry as it stands, its text not
    // hashed again.
    std::uint64_t adopt(const HashedEntry& hashed);
    // Asks for the place where adopt(hashed) will begin its search to be
    // brought near: for a caller adopting many entries, a few ahead.
    void prefetch_adopt(const HashedEntry& hashed);

private:
    struct State;
    // A state with no entry, drawing its ids from blocks of its own.
    static std::unique_ptr<State> new_state();
    // The manager's state, a state with no entry and the same avoided
    // words left in its place.
    std::unique_ptr<State> take_state();

    std::unique_ptr<State> state_;
};

// The path with its directory part replaced by a "$P" placeholder, or the
// path itself.
std::string tokenize_path(DictionaryManager& manager, std::string_view path);

}  // namespace zantibrel
