// Building the result's dictionary from the manager's entries, directories folded under their parents.

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>

#include "core/dictionary_manager/dictionary_manager.hpp"
#include "core/dictionary_manager/blocks_copied_out.hpp"
#include "core/dictionary_manager/directory_trie.hpp"
#include "base/utils/each_entry.hpp"
#include "base/utils/freed_pages.hpp"
#include "core/dictionary_manager/manager_state.hpp"
#include "base/utils/transparent_string_hash.hpp"

namespace zantibrel {

namespace {

using Entries = std::vector<const StoredText*>;

bool is_absolute(std::string_view path) { return path.starts_with('/'); }

// A directory written under its parent's placeholder, with that placeholder
// replaced by the parent's stored value: the full path for directories one
// level down, still headed by a placeholder for deeper ones (which therefore
// never match a path).
std::string expanded_directory(const StringMap& directories, const std::string& value) {
    if (value.size() < 2 || !value.starts_with("$D")) return value;
    const std::string_view head = std::string_view(value).substr(0, value.find('/'));
    const std::string* head_value = directories.find(head);
    if (!head_value) return value;
    return *head_value + value.substr(head.size());
}

// Rewrites absolute paths under their deepest directory placeholder. Looks up
// only the prefixes whose length some directory has, so the cost stays linear
// in the paths however many directories there are.
class DirectoryFolder {
public:
    explicit DirectoryFolder(const StringMap& directories) {
        for (const auto& [placeholder, value] : directories) {
            std::string expanded = expanded_directory(directories, value);
            if (!is_absolute(expanded)) continue;
            lengths_.insert(expanded.size());
            by_expanded_.try_emplace(std::move(expanded), placeholder);
        }
    }

    // A path as its placeholder (or nothing) and the text after it: the
    // path written under its deepest directory placeholder, or as it is.
    struct Folded {
        std::string_view placeholder;
        std::string_view rest;

        std::size_t size() const { return placeholder.size() + rest.size(); }
        void write(char* out) const {
            // A path under no placeholder has an empty one, whose data may be null.
            std::copy(rest.begin(), rest.end(), std::copy(placeholder.begin(), placeholder.end(), out));
        }
    };

    Folded fold(std::string_view path) const {
        if (!is_absolute(path)) return {{}, path};
        for (const std::size_t length : lengths_) {
            if (length > path.size() || (length < path.size() && path[length] != '/')) continue;
            const auto it = by_expanded_.find(path.substr(0, length));
            if (it == by_expanded_.end()) continue;
            return {it->second, path.substr(length)};
        }
        return {{}, path};
    }

private:
    std::set<std::size_t, std::greater<>> lengths_;  // longest first
    std::unordered_map<std::string, std::string, TransparentStringHash, std::equal_to<>> by_expanded_;
};

// A kind's texts in id order, as its section is built from them, and what
// is told once the texts before an end are copied into it.
struct ListedTexts {
    Entries entries;
    std::function<void(const Entries&, std::size_t)> copied_before = [](const Entries&, std::size_t) {};
};

// The section of the kind's `listed` texts in their order, each key the
// entry's placeholder and each value the entry's text as `value_of` gives
// it (a Folded): a large dictionary's texts are copied on all cores. The
// pages of the entries written go back as the section grows.
template <class ValueOf>
SectionList section_of(const EntryKind& kind, ListedTexts listed, const ValueOf& value_of) {
    Entries& entries = listed.entries;
    std::size_t gone = 0;
    return SectionList::made(
        entries.size(),
        [&](std::size_t i) {
            return std::pair{kind.placeholder(entries[i]->id()).size(), value_of(entries[i]->text()).size()};
        },
        [&](std::size_t i, char* key, char* value) {
            const std::string placeholder = kind.placeholder(entries[i]->id());
            std::memcpy(key, placeholder.data(), placeholder.size());
            value_of(entries[i]->text()).write(value);
        },
        [&](std::size_t written) {
            listed.copied_before(entries, written);
            return_spare_pages(entries.data() + gone, (written - gone) * sizeof(Entries::value_type));
            gone = written;
        });
}

SectionList copied_section(const EntryKind& kind, ListedTexts listed) {
    return section_of(kind, std::move(listed), [](std::string_view text) { return DirectoryFolder::Folded{{}, text}; });
}

// A kind's texts in id order, as sections are built from them.
using ListTexts = std::function<ListedTexts(EntryKind&)>;

// The numbered sections of a manager's state, each kind's texts listed by
// `list_texts` when its section is built. (The state's type is the
// manager's own, deduced here.)
template <class ManagerState>
SectionEntries sections_of(ManagerState& state, const ListTexts& list_texts) {
    ListedTexts paths = list_texts(state.paths);

    std::vector<std::string_view> absolute_paths;
    absolute_paths.reserve(paths.entries.size());
    for (const StoredText* stored : paths.entries) {
        if (counts_toward_directories(stored->text())) absolute_paths.push_back(stored->text());
    }
    StringMap directories;
    DirectoryTrie(std::move(absolute_paths)).assign_directory_tokens(directories, *state.input_placeholders);

    SectionEntries sections;
    auto& [path_entries, packages, macros, directory_entries, flags] = sections;
    const DirectoryFolder folder(directories);
    path_entries = section_of(state.paths, std::move(paths), [&](std::string_view path) { return folder.fold(path); });
    packages = copied_section(state.packages, list_texts(state.packages));
    macros = copied_section(state.macros, list_texts(state.macros));
    directory_entries = SectionList(directories);
    flags = copied_section(state.commands, list_texts(state.commands));
    return sections;
}

// How many texts a kind must have listed for its freed slots' pages to be
// worth a walk of the heap to hand back.
constexpr std::size_t kManyListedTexts = 65536;

}  // namespace

SectionEntries DictionaryManager::build_section_entries() const {
    return sections_of(*state_, [](EntryKind& kind) { return ListedTexts{kind.entries_in_id_order()}; });
}

SectionEntries DictionaryManager::take_section_entries() {
    SectionEntries sections = sections_of(*state_, [](EntryKind& kind) {
        ListedTexts listed{kind.take_entries_in_id_order()};
        // The texts are read once more, into the section: each block of
        // them goes once its texts are there, and the section grows into
        // the room they leave.
        auto blocks = std::make_shared<BlocksCopiedOut>(kind.by_value.take_blocks(), listed.entries);
        listed.copied_before = [blocks](const Entries& entries, std::size_t end) {
            blocks->copied_before(entries, end);
        };
        if (listed.entries.size() >= kManyListedTexts) return_freed_pages();
        return listed;
    });
    release_entries();
    return sections;
}

Dictionary DictionaryManager::build_dictionary() const {
    Dictionary dict;
    fill_numbered_sections(dict, build_section_entries());
    return dict;
}

}  // namespace zantibrel
