// The numbered sections' entries, their index and the search of a result's tokens for the entries they name.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "base/utils/each_entry.hpp"
#include "base/utils/parallel_for_asking.hpp"
#include "base/utils/released_list.hpp"
#include "base/utils/transparent_string_hash.hpp"
#include "core/compression_pipeline/placeholder_name.hpp"
#include "core/compression_pipeline/placeholder_words.hpp"
#include "result/section_entries.hpp"
#include "result/dictionary.hpp"
#include "result/token.hpp"

namespace zantibrel {

// The numbered sections' entries, taken out of their sections while the
// renumbering works: no key is looked up in a section until it is rebuilt
// under its new names, and its index would only be held beside the
// renumbering's lists.
inline SectionEntries take_numbered_entries(Dictionary& dictionary) {
    SectionEntries taken;
    const auto sections = numbered_sections(dictionary);
    for (std::size_t s = 0; s < sections.size(); ++s) {
        taken[s] = SectionList(*sections[s]);
        *sections[s] = {};
    }
    return taken;
}

// Token ranges searched in parallel; each keeps the entries in the order it
// first meets them, and the ranges are joined in token order.
constexpr std::size_t kTokenRanges = 32;

// The numbered sections' entries, each with an index of its own. A word is
// looked up by its family and number in a table, as the manager hands out
// numbers from a counter; numbers far beyond the entry count go to a map.
class EntryIndex {
public:
    // Entry numbers from this on go to the map: a table's slot holds 32
    // bits, and the last value marks a number no entry has.
    static constexpr std::size_t kSlotLimit = std::numeric_limits<std::uint32_t>::max();

    // `slot_limit` (at most kSlotLimit) is lowered only to try the far
    // entries' road without billions of entries.
    explicit EntryIndex(const SectionEntries& sections, std::size_t slot_limit = kSlotLimit) : sections_(sections) {
        std::size_t listed = 0;
        for (const SectionList& section : sections) listed += section.size();
        const std::uint64_t table_limit = 4 * listed + 65536;
        per_entry_ = !survey(table_limit);
        // Each entry's family is kept as a number among the few families
        // met, then as its rank among them once all are known. Reserved
        // once: a large result's lists would otherwise take their memory
        // several times over as they grow.
        if (per_entry_) {
            entries_.reserve(listed);
            family_ranks_.reserve(listed);
        }
        std::size_t entry = 0;
        for (std::size_t s = 0; s < sections.size(); ++s) {
            first_entries_[s] = entry;
            for (std::size_t position = 0; position < sections[s].size(); ++position) {
                stop_if_asked_now_and_then();
                const std::string_view key = sections[s].key(position);
                const auto name = parse_placeholder_name(key);
                if (!name) continue;
                const std::uint32_t family = family_met(name->family);
                if (per_entry_) {
                    entries_.push_back({static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(position)});
                    family_ranks_.push_back(family);
                } else {
                    section_families_[s] = family;
                }
                std::vector<std::uint32_t>* table = table_of(name->family);
                if (table == nullptr || name->number >= table_limit || entry >= slot_limit) {
                    overflow_.emplace(std::string(key), entry);
                } else {
                    (*table)[name->number] = static_cast<std::uint32_t>(entry);
                }
                ++entry;
            }
        }
        first_entries_.back() = entry;
        rank_families();
        // Most values hold no '$'; a large result's values, which lie far
        // apart in memory, are read for one on all cores.
        holds_dollar_ = list_of_entries<std::uint8_t>(size());
        visit_each_entry(size(),
                         [&](std::size_t at) { holds_dollar_[at] = value(at).find('$') != std::string_view::npos; });
    }

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t find(std::string_view word) const {
        const auto name = parse_placeholder_name(word);
        if (!name) return kNone;
        if (const std::vector<std::uint32_t>* table = table_of(name->family)) {
            if (name->number < table->size() && (*table)[name->number] != kEmptySlot) return (*table)[name->number];
        }
        if (overflow_.empty()) return kNone;
        const auto found = overflow_.find(word);
        return found == overflow_.end() ? kNone : found->second;
    }
    std::size_t size() const { return first_entries_.back(); }
    // The entry's name as the dictionary has it: the one word that finds it.
    std::string_view key(std::size_t entry) const {
        const Place place = place_of(entry);
        return sections_[place.section].key(place.position);
    }
    std::string_view family(std::size_t entry) const { return ranked_families_[family_rank(entry)]; }
    // The place of the entry's family among the families of all entries in
    // text order: comparing two ranks compares the families' texts.
    std::size_t family_rank(std::size_t entry) const {
        return per_entry_ ? family_ranks_[entry] : section_families_[section_of(entry)];
    }
    std::string_view value(std::size_t entry) const {
        const Place place = place_of(entry);
        return sections_[place.section].value(place.position);
    }
    // Whether the entry's value holds a placeholder-like word.
    bool may_name_placeholders(std::size_t entry) const { return holds_dollar_[entry] != 0; }

    // Once every entry reached and every word of their values is known,
    // only size(), find(), family() and family_rank() are asked: the
    // places of the entries, and what was read from them, go before the
    // entries are numbered, renamed or taken out.
    void keep_only_lookup() {
        release_list(entries_);
        release_list(holds_dollar_);
    }

private:
    static constexpr std::array<std::string_view, 5> kFamilies = {"P", "PK", "M", "C", "D"};

    static constexpr std::uint32_t kEmptySlot = std::numeric_limits<std::uint32_t>::max();

    static_assert(are_short_families(kFamilies));
    const std::vector<std::uint32_t>* table_of(std::string_view family) const {
        const std::size_t slot = short_family_slot(family, kFamilies);
        return slot == kFamilies.size() ? nullptr : &tables_[slot];
    }
    std::vector<std::uint32_t>* table_of(std::string_view family) {
        return const_cast<std::vector<std::uint32_t>*>(std::as_const(*this).table_of(family));
    }

    // Makes each table once, as long as the largest number below
    // `table_limit` it keeps: a table grown by doubling as its numbers come
    // would leave its earlier copies behind, resident in the allocator's
    // free room. Tells whether every key of each section is a name of one
    // family, as in the manager's sections.
    bool survey(std::uint64_t table_limit) {
        std::array<std::uint64_t, kFamilies.size()> lengths{};
        bool one_family_each = true;
        for (const SectionList& section : sections_) {
            std::string_view section_family;
            for (std::size_t position = 0; position < section.size(); ++position) {
                stop_if_asked_now_and_then();
                const auto name = parse_placeholder_name(section.key(position));
                if (!name || (position > 0 && name->family != section_family)) one_family_each = false;
                if (!name) continue;
                section_family = name->family;
                if (name->number >= table_limit) continue;
                const std::size_t slot = short_family_slot(name->family, kFamilies);
                if (slot < kFamilies.size()) lengths[slot] = std::max(lengths[slot], name->number + 1);
            }
        }
        for (std::size_t slot = 0; slot < kFamilies.size(); ++slot) tables_[slot].assign(lengths[slot], kEmptySlot);
        return one_family_each;
    }

    // Where each entry stands: its section and its place there. A section
    // holds fewer than 2^32 entries, as a section's map does.
    struct Place {
        std::uint32_t section;
        std::uint32_t position;
    };
    // Only what is kept for each entry, where the sections' keys are not
    // all names of one family each; otherwise an entry's place follows
    // from its number.
    Place place_of(std::size_t entry) const {
        if (per_entry_) return entries_[entry];
        const std::size_t section = section_of(entry);
        return {static_cast<std::uint32_t>(section), static_cast<std::uint32_t>(entry - first_entries_[section])};
    }
    std::size_t section_of(std::size_t entry) const {
        return static_cast<std::size_t>(std::upper_bound(first_entries_.begin() + 1, first_entries_.end(), entry) -
                                        first_entries_.begin() - 1);
    }

    // The family's number among those met so far. A result holds a handful
    // of families, and a section's entries share theirs: the last one met
    // is asked first.
    std::uint32_t family_met(std::string_view family) {
        std::vector<std::string_view>& families = ranked_families_;
        if (last_family_met_ < families.size() && families[last_family_met_] == family) return last_family_met_;
        last_family_met_ =
            static_cast<std::uint32_t>(std::find(families.begin(), families.end(), family) - families.begin());
        if (last_family_met_ == families.size()) families.push_back(family);
        return last_family_met_;
    }

    // The families put in text order, and each entry's number among those
    // met turned into its family's rank.
    void rank_families() {
        std::vector<std::string_view>& families = ranked_families_;
        const std::vector<std::string_view> met = families;
        std::sort(families.begin(), families.end());
        std::vector<std::uint32_t> rank_of_met(met.size());
        for (std::size_t m = 0; m < met.size(); ++m) {
            rank_of_met[m] =
                static_cast<std::uint32_t>(std::find(families.begin(), families.end(), met[m]) - families.begin());
        }
        visit_each_entry(family_ranks_.size(),
                         [&](std::size_t entry) { family_ranks_[entry] = rank_of_met[family_ranks_[entry]]; });
        for (std::size_t s = 0; s < section_families_.size(); ++s) {
            if (first_entries_[s] < first_entries_[s + 1]) section_families_[s] = rank_of_met[section_families_[s]];
        }
    }

    std::array<std::vector<std::uint32_t>, kFamilies.size()> tables_;
    // Owns its keys: the sections are rebuilt while it is still searched.
    std::unordered_map<std::string, std::size_t, TransparentStringHash, std::equal_to<>> overflow_;
    const SectionEntries& sections_;
    // Where each section's entries begin, numbered in the sections' order;
    // the last is the entries' count.
    std::array<std::size_t, std::tuple_size_v<SectionEntries> + 1> first_entries_{};
    // Where the sections' keys are all names of one family each, an entry
    // keeps nothing of its own: its place is its number's within its
    // section, and its family its section's. Otherwise each entry's place
    // (read only before the entries are renamed) and family are kept.
    bool per_entry_ = false;
    std::array<std::uint32_t, std::tuple_size_v<SectionEntries>> section_families_{};
    std::vector<Place> entries_;
    // A result holds a handful of families: a large result's ranks take
    // half the room they would at full width.
    std::vector<std::uint32_t> family_ranks_;
    std::vector<std::string_view> ranked_families_;  // the families in text order
    std::uint32_t last_family_met_ = 0;
    std::vector<std::uint8_t> holds_dollar_;
};

// A reference token whose one word names an entry: it is renamed without
// being read again. Both counts fit 32 bits where the index does (a range
// never holds 2^32 tokens): a large result has hundreds of thousands.
struct NamingReference {
    std::uint32_t token;  // counted from the range's first token
    std::uint32_t entry;
};

// What one range of tokens holds: the entries in the order it first meets
// them, the placeholder-like words that are no entry, and the tokens that
// name an entry, which are all that renaming changes. `Entry` holds an entry
// number: 32 bits where the index holds fewer than 2^32 entries, as a large
// result's does.
template <class Entry>
struct RangeFindings {
    std::vector<Entry> entries;
    std::vector<std::string> plain_words;
    // Counted from the range's first token: a range never holds 2^32 tokens.
    std::vector<std::uint32_t> naming_tokens;
    std::vector<NamingReference> naming_references;
};

// The reference the token is, if it is one.
inline std::string* reference_text(Token& token) {
    auto* reference = std::get_if<Token::DictRef>(&token.value);
    return reference == nullptr ? nullptr : &reference->token;
}

template <class Entry, class Tokens>
RangeFindings<Entry> search_range(Tokens& tokens, std::size_t begin, std::size_t end, const EntryIndex& index) {
    RangeFindings<Entry> findings;
    std::vector<bool> met(index.size(), false);
    for (std::size_t t = begin; t < end; ++t) {
        std::size_t last_entry = EntryIndex::kNone;
        bool names_entry = false;
        for_each_token_text(tokens[t], [&](std::string& text) {
            for_each_placeholder(text, [&](std::string_view word) {
                const std::size_t entry = index.find(word);
                if (entry == EntryIndex::kNone) {
                    findings.plain_words.emplace_back(word);
                    return;
                }
                names_entry = true;
                last_entry = entry;
                if (!met[entry]) {
                    met[entry] = true;
                    findings.entries.push_back(static_cast<Entry>(entry));
                }
            });
        });
        if (!names_entry) continue;
        const auto offset = static_cast<std::uint32_t>(t - begin);
        const std::string* reference = reference_text(tokens[t]);
        if (reference != nullptr && reference->size() == index.key(last_entry).size() &&
            index.size() <= std::numeric_limits<std::uint32_t>::max()) {
            // Its one word is the whole text: nothing else can stand beside
            // a word as long as the text.
            findings.naming_references.push_back({offset, static_cast<std::uint32_t>(last_entry)});
        } else {
            findings.naming_tokens.push_back(offset);
        }
    }
    return findings;
}

// What each range of the tokens holds, the ranges searched on all cores; a
// range holds `range_size` tokens.
template <class Entry, class Tokens>
std::vector<RangeFindings<Entry>> search_token_ranges(Tokens& tokens, const EntryIndex& index, std::size_t range_size) {
    std::vector<RangeFindings<Entry>> findings(kTokenRanges);
    parallel_for_asking(kTokenRanges, [&](std::size_t r) {
        const std::size_t begin = std::min(tokens.size(), r * range_size);
        findings[r] = search_range<Entry>(tokens, begin, std::min(tokens.size(), begin + range_size), index);
    });
    return findings;
}

// How many tokens each of the ranges searched holds.
inline std::size_t token_range_size(std::size_t tokens) { return (tokens + kTokenRanges - 1) / kTokenRanges; }

// The entries a restore can reach: those the tokens name, in the order they
// first appear, then those named in the values of the entries reached, in
// the order they are met there. No other entry is ever expanded. Each
// range's entries are let go of once read.
template <class Entry>
std::vector<Entry> reachable_entries(std::vector<RangeFindings<Entry>>& findings, const EntryIndex& index);

// Takes out of the sections every entry the index knows and `reached` does
// not hold; an entry whose key is no placeholder stays. The index must keep
// only its lookup: the entries move.
void drop_unreached_entries(SectionEntries& sections, const EntryIndex& index, const std::vector<bool>& reached);

}  // namespace zantibrel
