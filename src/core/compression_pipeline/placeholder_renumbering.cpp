// Renumbering the placeholders by first appearance, and the rewrite of every reference.

#include "core/compression_pipeline/placeholder_renumbering.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstring>
#include <cstdint>
#include <iterator>
#include <limits>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <oneapi/tbb/parallel_sort.h>

#include "core/compression_pipeline/placeholder_entries.hpp"
#include "base/utils/each_entry.hpp"
#include "base/utils/freed_pages.hpp"
#include "base/utils/parallel_for_asking.hpp"
#include "base/utils/released_list.hpp"
#include "base/utils/thread_stop_check.hpp"
#include "core/dictionary_manager/input_placeholders.hpp"

namespace zantibrel {

namespace {

// Each entry's new name is held as its family and its order among the
// family's names, and written where it is used: a large result has
// millions of entries, and a text per entry took four times the room of
// its number at the renumbering's peak. The order is below the entry count,
// so it takes an `Entry`, 32 bits in all but a huge result; the number is
// made from it and the few numbers the family skipped.
template <class Entry>
class Numbering {
public:
    // Never gives a name the input holds in any form a restore reads.
    Numbering(const EntryIndex& index, const InputPlaceholders& input)
        : index_(index), orders_(list_of_entries<Entry>(index.size())), taken_(input) {}

    // Also never gives the names `text`'s words hold.
    void leave_out_words_of(std::string_view text) { taken_.collect(text); }

    // Numbers each entry once, in the order given.
    void number(std::size_t entry) {
        if (orders_[entry] != kUnnumbered) return;
        const std::size_t family_rank = index_.family_rank(entry);
        if (families_.size() <= family_rank) families_.resize(family_rank + 1);
        Family& family = families_[family_rank];
        if (family.prefix.empty()) family.prefix.assign(1, '$').append(index_.family(entry));
        skip_taken_numbers(family);
        orders_[entry] = static_cast<Entry>(++family.given);
    }

    // The entry's new name; empty for an entry never numbered.
    std::string name(std::size_t entry) const {
        std::string name;
        const std::uint64_t order = orders_[entry];
        if (order == kUnnumbered) return name;
        const Family& family = families_[index_.family_rank(entry)];
        name = family.prefix;
        char digits[20];
        const auto written = std::to_chars(std::begin(digits), std::end(digits), family.number(order));
        name.append(digits, written.ptr);
        return name;
    }
    // The place of the entry among its family's in the order the names
    // were given.
    std::size_t rank(std::size_t entry) const { return orders_[entry]; }

private:
    // Orders start at 1.
    static constexpr Entry kUnnumbered = 0;

    // A family's placeholders' opening ("$P"), how many names it gave, and
    // the numbers it skipped, each as how many names it had given before it.
    struct Family {
        std::string prefix;
        std::uint64_t given = 0;
        std::vector<std::uint64_t> skipped;

        // The number of the family's name given `order`-th: every number
        // up to it but those skipped before it.
        std::uint64_t number(std::uint64_t order) const {
            return order + static_cast<std::uint64_t>(std::lower_bound(skipped.begin(), skipped.end(), order) -
                                                      skipped.begin());
        }
    };

    // Skips the numbers the input holds that would come next in the family.
    void skip_taken_numbers(Family& family) {
        while (taken_.occurs(family.prefix, family.given + family.skipped.size() + 1)) {
            family.skipped.push_back(family.given);
        }
    }

    const EntryIndex& index_;
    std::vector<Entry> orders_;
    // The families by their rank, each read from the index once: the index
    // lets its texts go once every entry is numbered.
    std::vector<Family> families_;
    InputPlaceholders taken_;
};

// `text` with every entry's placeholder under its new name.
template <class Entry>
void rewrite(std::string& text, const EntryIndex& index, const Numbering<Entry>& numbering, std::string& scratch) {
    rename_placeholders(
        text,
        [&](std::string_view word) -> std::optional<std::string> {
            const std::size_t entry = index.find(word);
            if (entry == EntryIndex::kNone) return std::nullopt;
            return numbering.name(entry);
        },
        scratch);
}

// Where an entry goes in the new order. Within a family, orders rise in
// the order the names were given, so each entry sorts by its family's rank
// and its own; an entry that is no placeholder keeps its name and goes
// last. A result holds a handful of families, and a section at most the
// entries an OrderedMap takes, so both fit 32 bits, as an order does in
// all but a huge result: a large section's ranks take 12 bytes an entry.
template <class Entry>
struct Rank {
    static constexpr std::uint32_t kNoFamily = std::numeric_limits<std::uint32_t>::max();
    Entry order = 0;
    std::uint32_t family = kNoFamily;
    // Before the sort, the entry's place; after it, the place of the entry
    // that goes here.
    std::uint32_t place = 0;
};

// The text of an entry under its new names: where it names no entry, the
// text itself; otherwise renamed in room the thread keeps for its next
// entry, so that renaming many allocates next to nothing.
template <class Entry>
std::string_view renamed_text(std::string_view text, const EntryIndex& index, const Numbering<Entry>& numbering) {
    if (text.find('$') == std::string_view::npos) return text;
    thread_local std::string renamed;
    thread_local std::string scratch;
    renamed.assign(text);
    rewrite(renamed, index, numbering, scratch);
    return renamed;
}

// The entry `key` names, its family's rank and its order, if it is one.
struct KeyRank {
    std::size_t entry = EntryIndex::kNone;
    std::size_t family = 0;
    std::size_t order = 0;
};
template <class Entry>
KeyRank rank_of_key(std::string_view key, const EntryIndex& index, const Numbering<Entry>& numbering) {
    const std::size_t entry = index.find(key);
    if (entry == EntryIndex::kNone) return {};
    return {entry, index.family_rank(entry), numbering.rank(entry)};
}

// Where each entry goes where the section's entries are the whole of one
// family's, as each of the manager's sections is: the family's orders are
// then the new places, 1 to the entry count, and no sort is needed. Nothing
// where they are not.
template <class Entry>
std::optional<std::vector<std::uint32_t>> places_by_order(const SectionList& entries, const EntryIndex& index,
                                                          const Numbering<Entry>& numbering) {
    if (entries.empty()) return std::vector<std::uint32_t>();
    const std::size_t family = rank_of_key(entries.key(0), index, numbering).family;
    // No place is this, as a section holds fewer entries.
    constexpr std::uint32_t kUntaken = std::numeric_limits<std::uint32_t>::max();
    static_assert(SectionList::kMaxEntries < kUntaken);
    auto places = list_of_entries<std::uint32_t>(entries.size());
    visit_each_entry(entries.size(), [&](std::size_t place) { places[place] = kUntaken; });
    std::atomic<bool> ordered{true};
    visit_each_entry(entries.size(), [&](std::size_t i) {
        const KeyRank rank = rank_of_key(entries.key(i), index, numbering);
        if (rank.entry == EntryIndex::kNone || rank.family != family || rank.order == 0 ||
            rank.order > entries.size()) {
            ordered.store(false, std::memory_order_relaxed);
            return;
        }
        std::atomic_ref<std::uint32_t>(places[rank.order - 1])
            .store(static_cast<std::uint32_t>(i), std::memory_order_relaxed);
    });
    // As many entries as places each took one unless two keys named one
    // entry: a place is then left untaken.
    if (!ordered.load() || std::find(places.begin(), places.end(), kUntaken) != places.end()) return std::nullopt;
    return places;
}

// Where each of the section's entries goes in the new order: the place in
// `entries` of each entry of the renamed section, found from each entry's
// key and sorted.
template <class Entry>
std::vector<std::uint32_t> places_in_rank_order(const SectionList& entries, const EntryIndex& index,
                                                const Numbering<Entry>& numbering) {
    if (std::optional<std::vector<std::uint32_t>> places = places_by_order(entries, index, numbering)) {
        return std::move(*places);
    }
    auto ranks = list_of_entries<Rank<Entry>>(entries.size());
    visit_each_entry(entries.size(), [&](std::size_t i) {
        ranks[i].place = static_cast<std::uint32_t>(i);
        if (const KeyRank rank = rank_of_key(entries.key(i), index, numbering); rank.entry != EntryIndex::kNone) {
            ranks[i].family = static_cast<std::uint32_t>(rank.family);
            ranks[i].order = static_cast<Entry>(rank.order);
        }
    });
    // Entries of equal rank keep their places (the place breaks ties), so
    // sorting on all cores gives the one order.
    oneapi::tbb::parallel_sort(ranks.begin(), ranks.end(), [](const Rank<Entry>& a, const Rank<Entry>& b) {
        stop_if_asked_now_and_then();
        if (a.family != b.family) return a.family < b.family;
        return a.order != b.order ? a.order < b.order : a.place < b.place;
    });
    auto places = list_of_entries<std::uint32_t>(ranks.size());
    visit_each_entry(ranks.size(), [&](std::size_t i) { places[i] = ranks[i].place; });
    return places;
}

// The section's entries under their new names, in the new order; `entries`
// is let go of as the renamed entries are written.
template <class Entry>
SectionList renamed_in_rank_order(SectionList& entries, const EntryIndex& index, const Numbering<Entry>& numbering) {
    // The entry's key under its new name, if it has one.
    const auto new_key = [&](std::size_t from) {
        const std::string_view key = entries.key(from);
        const std::size_t entry = index.find(key);
        return entry == EntryIndex::kNone ? std::string(key) : numbering.name(entry);
    };
    return SectionList::reordered(
        entries, places_in_rank_order(entries, index, numbering),
        [&](std::size_t from) {
            return std::pair{new_key(from).size(), renamed_text(entries.value(from), index, numbering).size()};
        },
        [&](std::size_t from, char* key, char* value) {
            const std::string name = new_key(from);
            const std::string_view text = renamed_text(entries.value(from), index, numbering);
            std::memcpy(key, name.data(), name.size());
            std::memcpy(value, text.data(), text.size());
        });
}

// Names every entry the index holds and renames the placeholders of the
// tokens where they stand; each section's entries renamed, in their new
// order. Each section's list goes once renamed. The entries met are listed
// as `Entry`s.
template <class Entry, class Output>
SectionEntries rename_indexed(Output& output, SectionEntries& taken, EntryIndex& index,
                              const InputPlaceholders& input) {
    auto& tokens = output.tokens;
    const std::size_t range_size = token_range_size(tokens.size());
    std::vector<RangeFindings<Entry>> findings = search_token_ranges<Entry>(tokens, index, range_size);
    // An entry nothing reaches is dropped, and takes no number.
    std::vector<Entry> reachable = reachable_entries(findings, index);

    // Words a plugin made rather than took from the input are kept apart
    // from as well, read by the one rule the input's were.
    std::string plain_words;
    const auto add_plain_word = [&](std::string_view word) { plain_words.append(word).push_back(' '); };
    // The words that are no entry are read no more once these words are
    // made: only the naming tokens stay, and the numbering takes the room.
    for (RangeFindings<Entry>& range : findings) {
        for (const std::string& word : range.plain_words) add_plain_word(word);
        release_list(range.plain_words);
    }
    for (const Entry entry : reachable) {
        stop_if_asked_now_and_then();
        if (!index.may_name_placeholders(entry)) continue;
        for_each_placeholder(index.value(entry), [&](std::string_view word) {
            if (index.find(word) == EntryIndex::kNone) add_plain_word(word);
        });
    }
    // The rest asks the index only to find entries and their families:
    // what it read from them goes before the numbering takes its room.
    index.keep_only_lookup();
    Numbering<Entry> numbering(index, input);
    numbering.leave_out_words_of(plain_words);
    for (const Entry entry : reachable) {
        stop_if_asked_now_and_then();
        numbering.number(entry);
    }
    // Which entries were reached is all the rest asks: the list of them, in
    // order, goes before the texts are rewritten.
    std::vector<bool> reached(index.size(), false);
    for (const Entry entry : reachable) reached[entry] = true;
    release_list(reachable);

    // A token that names no entry reads as it did: the rest are rewritten,
    // without reaching every token's text again.
    parallel_for_asking(kTokenRanges, [&](std::size_t r) {
        std::string scratch;
        for (const std::uint32_t offset : findings[r].naming_tokens) {
            for_each_token_text(tokens[r * range_size + offset],
                                [&](std::string& text) { rewrite(text, index, numbering, scratch); });
        }
        for (const NamingReference& reference : findings[r].naming_references) {
            reference_text(tokens[r * range_size + reference.token])->assign(numbering.name(reference.entry));
        }
    });
    release_list(findings);
    drop_unreached_entries(taken, index, reached);
    // What searching and numbering left is freed among pages still in use:
    // those pages go back before the renamed lists take theirs.
    return_freed_pages();
    SectionEntries renamed;
    for (std::size_t s = 0; s < taken.size(); ++s) {
        renamed[s] = renamed_in_rank_order(taken[s], index, numbering);
    }
    return renamed;
}

// Each section's entries renamed, in their new order, or none where no key
// is a placeholder. A result's entries are listed and ordered in 32 bits
// unless it holds more than `narrow_limit`.
template <class Output>
std::optional<SectionEntries> rename_all(Output& output, SectionEntries& taken, const InputPlaceholders& input,
                                         std::size_t narrow_limit) {
    EntryIndex index(taken, narrow_limit);
    if (index.size() == 0) return std::nullopt;
    if (index.size() <= narrow_limit) return rename_indexed<std::uint32_t>(output, taken, index, input);
    return rename_indexed<std::size_t>(output, taken, index, input);
}

template <class Output>
void renumber(Output& output, SectionEntries taken, const InputPlaceholders& input,
              std::size_t narrow_limit = kEntriesRenamedNarrow) {
    std::optional<SectionEntries> renamed = rename_all(output, taken, input, narrow_limit);
    if (!renamed) {
        // No key is a placeholder: every section goes back as it was.
        hold_numbered_entries(output, std::move(taken));
        return;
    }
    // What found, numbered and named the entries is gone: its pages go back
    // before the result is written (or its sections made, where it is
    // gathered), the step that holds the most.
    return_freed_pages();
    hold_numbered_entries(output, std::move(*renamed));
}

}  // namespace

static_assert(kEntriesRenamedNarrow == EntryIndex::kSlotLimit);

void renumber_placeholders(CompressionOutput& output, const InputPlaceholders& input, std::size_t narrow_limit) {
    renumber(output, take_numbered_entries(output.dictionary), input, narrow_limit);
}

void renumber_placeholders(RunCompressionOutput& output, SectionEntries entries, const InputPlaceholders& input) {
    renumber(output, std::move(entries), input);
}

}  // namespace zantibrel
