// Renumbering the placeholders by first appearance: the entry index, its parallel search, the rewrite.

#include "core/compression_pipeline/placeholder_renumbering.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <limits>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/parallel_sort.h>

#include "core/compression_pipeline/placeholder_name.hpp"
#include "core/compression_pipeline/placeholder_words.hpp"
#include "base/utils/each_entry.hpp"
#include "base/utils/freed_pages.hpp"
#include "base/utils/thread_stop_check.hpp"
#include "core/dictionary_manager/input_placeholders.hpp"
#include "base/utils/transparent_string_hash.hpp"

namespace zantibrel {

namespace {

// The sections whose keys the dictionary manager numbers.
std::array<StringMap*, 5> numbered_sections(Dictionary& dictionary) {
    return {&dictionary.paths, &dictionary.packages, &dictionary.macros, &dictionary.directories, &dictionary.flags};
}

// The numbered sections' entries, in the sections' order, each section's in
// its own. They are taken out of their sections while the renumbering works:
// no key is looked up in a section until it is rebuilt under its new names,
// and its index would only be held beside the renumbering's lists.
using SectionEntries = std::array<std::vector<StringMap::Entry>, 5>;

SectionEntries take_numbered_entries(Dictionary& dictionary) {
    SectionEntries taken;
    const auto sections = numbered_sections(dictionary);
    for (std::size_t s = 0; s < sections.size(); ++s) taken[s] = sections[s]->release_entries();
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
    explicit EntryIndex(const SectionEntries& sections) {
        std::size_t listed = 0;
        for (const auto& section : sections) listed += section.size();
        // Each entry's family is kept as its rank among the families: the
        // views of the families go once the ranks are known. Reserved once:
        // a large result's lists would otherwise take their memory several
        // times over as they grow.
        std::vector<std::string_view> families;
        entries_.reserve(listed);
        families.reserve(listed);
        const std::uint64_t table_limit = 4 * listed + 65536;
        for (const auto& section : sections) {
            for (const StringMap::Entry& listed_entry : section) {
                const std::string& key = listed_entry.first;
                const auto name = parse_placeholder_name(key);
                if (!name) continue;
                const std::size_t entry = entries_.size();
                entries_.push_back(&listed_entry);
                families.push_back(name->family);
                std::vector<std::size_t>* table = table_of(name->family);
                if (table == nullptr || name->number >= table_limit) {
                    overflow_.emplace(std::string(key), entry);
                    continue;
                }
                if (table->size() <= name->number) table->resize(name->number + 1, kNone);
                (*table)[name->number] = entry;
            }
        }
        rank_families(families);
        // Most values hold no '$'; a large result's values, which lie far
        // apart in memory, are read for one on all cores.
        holds_dollar_ = list_of_entries<std::uint8_t>(entries_.size());
        visit_each_entry(entries_.size(), [&](std::size_t entry) {
            holds_dollar_[entry] = value(entry).find('$') != std::string::npos;
        });
    }

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t find(std::string_view word) const {
        const auto name = parse_placeholder_name(word);
        if (!name) return kNone;
        if (const std::vector<std::size_t>* table = table_of(name->family)) {
            if (name->number < table->size() && (*table)[name->number] != kNone) return (*table)[name->number];
        }
        if (overflow_.empty()) return kNone;
        const auto found = overflow_.find(word);
        return found == overflow_.end() ? kNone : found->second;
    }
    std::size_t size() const { return family_ranks_.size(); }
    // The entry's name as the dictionary has it: the one word that finds it.
    std::string_view key(std::size_t entry) const { return entries_[entry]->first; }
    std::string_view family(std::size_t entry) const { return ranked_families_[family_ranks_[entry]]; }
    // The place of the entry's family among the families of all entries in
    // text order: comparing two ranks compares the families' texts.
    std::size_t family_rank(std::size_t entry) const { return family_ranks_[entry]; }
    std::string_view ranked_family(std::size_t rank) const { return ranked_families_[rank]; }
    const std::string& value(std::size_t entry) const { return entries_[entry]->second; }
    // Whether the entry's value holds a placeholder-like word.
    bool may_name_placeholders(std::size_t entry) const { return holds_dollar_[entry] != 0; }

    // Once every entry is numbered, only size(), find() and family_rank() are
    // asked: the views of the entries, and what was read from them, go before
    // the entries are renamed.
    void keep_only_lookup() {
        entries_ = {};
        ranked_families_ = {};
        holds_dollar_ = {};
    }

private:
    static constexpr std::array<std::string_view, 5> kFamilies = {"P", "PK", "M", "C", "D"};

    static_assert(are_short_families(kFamilies));
    const std::vector<std::size_t>* table_of(std::string_view family) const {
        const std::size_t slot = short_family_slot(family, kFamilies);
        return slot == kFamilies.size() ? nullptr : &tables_[slot];
    }
    std::vector<std::size_t>* table_of(std::string_view family) {
        return const_cast<std::vector<std::size_t>*>(std::as_const(*this).table_of(family));
    }

    // A result holds a handful of families, so each entry's is found among
    // the few met so far; a section's entries share theirs.
    void rank_families(const std::vector<std::string_view>& entry_families) {
        std::vector<std::string_view>& families = ranked_families_;
        for (std::size_t entry = 0; entry < entry_families.size(); ++entry) {
            const std::string_view family = entry_families[entry];
            if (entry > 0 && family == entry_families[entry - 1]) continue;
            if (std::find(families.begin(), families.end(), family) == families.end()) families.push_back(family);
        }
        std::sort(families.begin(), families.end());
        family_ranks_.resize(entry_families.size());
        visit_each_entry(entry_families.size(), [&](std::size_t entry) {
            family_ranks_[entry] = static_cast<std::size_t>(
                std::find(families.begin(), families.end(), entry_families[entry]) - families.begin());
        });
    }

    std::array<std::vector<std::size_t>, kFamilies.size()> tables_;
    // Owns its keys: the sections are rebuilt while it is still searched.
    std::unordered_map<std::string, std::size_t, TransparentStringHash, std::equal_to<>> overflow_;
    // The entries as they were taken: read only before they are renamed.
    std::vector<const StringMap::Entry*> entries_;
    std::vector<std::size_t> family_ranks_;
    std::vector<std::string_view> ranked_families_;  // the families in text order
    std::vector<std::uint8_t> holds_dollar_;
};

// Eight bytes of a text from `from` as a number that orders as the bytes
// do, shorter texts padded with zero bytes: where two texts' first sixteen
// bytes read so differ, the texts compare as those numbers do, so most
// comparisons of a sort by text read no text at all, also where many texts
// open alike (a date, a tool's name).
std::uint64_t ordering_prefix(std::string_view text, std::size_t from) {
    std::uint64_t prefix = 0;
    for (std::size_t i = from; i < from + 8; ++i) {
        prefix = (prefix << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    }
    return prefix;
}

// A reference token whose one word names an entry: it is renamed without
// being read again. Both counts fit 32 bits where the index does (a range
// never holds 2^32 tokens): a large result has hundreds of thousands.
struct NamingReference {
    std::uint32_t token;  // counted from the range's first token
    std::uint32_t entry;
};

// What one range of tokens holds: the entries in the order it first meets
// them, the placeholder-like words that are no entry, and the tokens that
// name an entry, which are all that renaming changes.
struct RangeFindings {
    std::vector<std::size_t> entries;
    std::vector<std::string> plain_words;
    // Counted from the range's first token: a range never holds 2^32 tokens.
    std::vector<std::uint32_t> naming_tokens;
    std::vector<NamingReference> naming_references;
};

// The reference the token is, if it is one.
std::string* reference_text(Token& token) {
    auto* reference = std::get_if<Token::DictRef>(&token.value);
    return reference == nullptr ? nullptr : &reference->token;
}

template <class Tokens>
RangeFindings search_range(Tokens& tokens, std::size_t begin, std::size_t end, const EntryIndex& index) {
    RangeFindings findings;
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
                    findings.entries.push_back(entry);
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

class Numbering {
public:
    // Never gives a name the input holds in any form a restore reads.
    Numbering(const EntryIndex& index, const InputPlaceholders& input)
        : index_(index),
          names_(list_of_entries<std::string>(index.size())),
          ranks_(list_of_entries<std::size_t>(index.size())),
          taken_(input) {
        // Every entry is numbered once: the order takes its room once, not
        // a doubling at a time.
        order_.reserve(index.size());
    }

    // Also never gives the names `text`'s words hold.
    void leave_out_words_of(std::string_view text) { taken_.collect(text); }

    void number(std::size_t entry) {
        if (!names_[entry].empty()) return;
        const std::string_view family = index_.family(entry);
        name_entry(entry, family, next_number(family), order_.size());
        order_.push_back(entry);
    }

    void number_in_order_of(std::string_view text) {
        for_each_placeholder(text, [&](std::string_view word) {
            if (const std::size_t entry = index_.find(word); entry != EntryIndex::kNone) number(entry);
        });
    }

    // Entries met so far may refer to others in their values; then the rest,
    // by family and text. Each unnamed value's ordering prefix is read once,
    // on all cores when there are many. The last step: no entry is numbered
    // after it.
    void number_the_rest() {
        for (std::size_t next = 0; next < order_.size(); ++next) {
            if (index_.may_name_placeholders(order_[next])) number_in_order_of(index_.value(order_[next]));
        }
        // A result holds a handful of families: their ranks fit 32 bits,
        // and an entry takes 32 bytes instead of 40.
        struct Unnamed {
            std::array<std::uint64_t, 2> prefix;
            std::size_t entry;
            std::uint32_t family_rank;
        };
        std::vector<Unnamed> rest;
        rest.reserve(index_.size() - order_.size());
        for (std::size_t entry = 0; entry < index_.size(); ++entry) {
            if (names_[entry].empty()) {
                rest.push_back({{}, entry, static_cast<std::uint32_t>(index_.family_rank(entry))});
            }
        }
        visit_each_entry(rest.size(), [&](std::size_t i) {
            const std::string& value = index_.value(rest[i].entry);
            rest[i].prefix = {ordering_prefix(value, 0), ordering_prefix(value, 8)};
        });
        // A large result has many; the order is total (the entry breaks ties),
        // so sorting on all cores gives the one order.
        oneapi::tbb::parallel_sort(rest.begin(), rest.end(), [&](const Unnamed& a, const Unnamed& b) {
            if (a.family_rank != b.family_rank) return a.family_rank < b.family_rank;
            if (a.prefix != b.prefix) return a.prefix < b.prefix;
            const int by_text = index_.value(a.entry).compare(index_.value(b.entry));
            return by_text != 0 ? by_text < 0 : a.entry < b.entry;
        });
        // The numbers are taken in that order, where each family's entries
        // stand together; the names, each an entry's own, are written on all
        // cores.
        std::vector<std::uint64_t> numbers(rest.size());
        for (std::size_t i = 0; i < rest.size();) {
            const std::size_t rank = rest[i].family_rank;
            FamilyNumbers family = family_numbers(index_.ranked_family(rank));
            for (; i < rest.size() && rest[i].family_rank == rank; ++i) numbers[i] = next_of(family);
        }
        const std::size_t first_rank = order_.size();
        for (const Unnamed& unnamed : rest) order_.push_back(unnamed.entry);
        oneapi::tbb::parallel_for(std::size_t{0}, rest.size(), [&](std::size_t i) {
            name_entry(rest[i].entry, index_.ranked_family(rest[i].family_rank), numbers[i], first_rank + i);
        });
        // Every entry has its name and rank now: the order has served.
        order_ = {};
    }

    const std::string& name(std::size_t entry) const { return names_[entry]; }
    // The place of the entry in the order the names were given: within a
    // family, the order of their numbers.
    std::size_t rank(std::size_t entry) const { return ranks_[entry]; }

private:
    // The last number a family gave, and its placeholders' prefix.
    struct FamilyNumbers {
        std::uint64_t& last;
        std::string prefix;
    };
    FamilyNumbers family_numbers(std::string_view family) {
        auto last = last_number_.find(family);
        if (last == last_number_.end()) last = last_number_.emplace(std::string(family), 0).first;
        return {last->second, std::string("$").append(family)};
    }

    // The family's next number whose placeholder the input does not hold.
    std::uint64_t next_of(FamilyNumbers& family) const {
        std::uint64_t number = ++family.last;
        while (taken_.occurs(family.prefix, number)) number = ++family.last;
        return number;
    }

    std::uint64_t next_number(std::string_view family) {
        FamilyNumbers numbers = family_numbers(family);
        return next_of(numbers);
    }

    void name_entry(std::size_t entry, std::string_view family, std::uint64_t number, std::size_t rank) {
        std::string& name = names_[entry];
        name.assign(1, '$').append(family);
        char digits[20];
        const auto written = std::to_chars(std::begin(digits), std::end(digits), number);
        name.append(digits, written.ptr);
        ranks_[entry] = rank;
    }

    const EntryIndex& index_;
    std::vector<std::string> names_;  // empty until numbered
    std::vector<std::size_t> ranks_;
    std::vector<std::size_t> order_;
    InputPlaceholders taken_;
    std::map<std::string, std::uint64_t, std::less<>> last_number_;
};

// `text` with every entry's placeholder under its new name.
void rewrite(std::string& text, const EntryIndex& index, const Numbering& numbering, std::string& scratch) {
    rename_placeholders(
        text,
        [&](std::string_view word) -> const std::string* {
            const std::size_t entry = index.find(word);
            return entry == EntryIndex::kNone ? nullptr : &numbering.name(entry);
        },
        scratch);
}

// Calls visit(i, scratch) for every i below count, on all cores; each
// run of calls shares one scratch text.
template <class Visit>
void for_each_with_scratch(std::size_t count, const Visit& visit) {
    oneapi::tbb::parallel_for(oneapi::tbb::blocked_range<std::size_t>(0, count),
                              [&](const oneapi::tbb::blocked_range<std::size_t>& range) {
                                  std::string scratch;
                                  for (std::size_t i = range.begin(); i != range.end(); ++i) {
                                      stop_if_asked_now_and_then();
                                      visit(i, scratch);
                                  }
                              });
}

// Where an entry goes in the new order. Within a family, numbers rise in the
// order the names were given, so each entry sorts by its family's rank and
// its own; an entry that is no placeholder keeps its name and goes last.
// A result holds a handful of families, and a section at most the entries
// an OrderedMap takes, so both fit 32 bits: a large section's ranks take
// two thirds of the room.
struct Rank {
    static constexpr std::uint32_t kNoFamily = std::numeric_limits<std::uint32_t>::max();
    std::size_t entry = EntryIndex::kNone;
    std::uint32_t family = kNoFamily;
    // Before the sort, the entry's place; after it, the place of the entry
    // that goes here.
    std::uint32_t place = 0;
};

// Moves the entries into the order the sorted ranks give, within their own
// list: along each cycle of the order, each entry moves once, and a place
// filled is marked as its own source. A second list would hold as many
// entries again (64 bytes each) at the call's peak.
void put_in_order(std::vector<StringMap::Entry>& entries, std::vector<Rank>& ranks) {
    for (std::size_t start = 0; start < entries.size(); ++start) {
        stop_if_asked_now_and_then();
        if (ranks[start].place == start) continue;
        StringMap::Entry held = std::move(entries[start]);
        for (std::size_t to = start;;) {
            const std::size_t from = ranks[to].place;
            ranks[to].place = static_cast<std::uint32_t>(to);
            if (from == start) {
                entries[to] = std::move(held);
                break;
            }
            entries[to] = std::move(entries[from]);
            to = from;
        }
    }
}

// The section's entries under their new names, renamed where they stand,
// and the rank of each.
std::vector<Rank> rename_entries(std::vector<StringMap::Entry>& entries, const EntryIndex& index,
                                 const Numbering& numbering) {
    auto ranks = list_of_entries<Rank>(entries.size());
    for_each_with_scratch(entries.size(), [&](std::size_t i, std::string& scratch) {
        auto& [key, value] = entries[i];
        ranks[i].place = static_cast<std::uint32_t>(i);
        if (const std::size_t entry = index.find(key); entry != EntryIndex::kNone) {
            key = numbering.name(entry);
            ranks[i].family = static_cast<std::uint32_t>(index.family_rank(entry));
            ranks[i].entry = numbering.rank(entry);
        }
        rewrite(value, index, numbering, scratch);
    });
    return ranks;
}

// The section of the renamed entries, in the order of their ranks.
StringMap section_in_rank_order(std::vector<StringMap::Entry> entries, std::vector<Rank> ranks) {
    // Entries of equal rank keep their places (the place breaks ties), so
    // sorting on all cores gives the one order.
    oneapi::tbb::parallel_sort(ranks.begin(), ranks.end(), [](const Rank& a, const Rank& b) {
        if (a.family != b.family) return a.family < b.family;
        return a.entry != b.entry ? a.entry < b.entry : a.place < b.place;
    });
    put_in_order(entries, ranks);
    ranks = {};
    StringMap m(std::move(entries));
    return m;
}

using SectionRanks = std::array<std::vector<Rank>, std::tuple_size_v<SectionEntries>>;

// Names every entry and renames the placeholders of the tokens and of the
// entries where they stand; the ranks of each section's entries, or none
// where no key is a placeholder.
template <class Output>
std::optional<SectionRanks> rename_all(Output& output, SectionEntries& taken, const InputPlaceholders& input) {
    EntryIndex index(taken);
    if (index.size() == 0) return std::nullopt;
    auto& tokens = output.tokens;
    const std::size_t range_size = (tokens.size() + kTokenRanges - 1) / kTokenRanges;
    std::vector<RangeFindings> findings(kTokenRanges);
    oneapi::tbb::parallel_for(std::size_t{0}, kTokenRanges, [&](std::size_t r) {
        const std::size_t begin = std::min(tokens.size(), r * range_size);
        findings[r] = search_range(tokens, begin, std::min(tokens.size(), begin + range_size), index);
    });

    // Words a plugin made rather than took from the input are kept apart
    // from as well, read by the one rule the input's were.
    std::string plain_words;
    const auto add_plain_word = [&](std::string_view word) { plain_words.append(word).push_back(' '); };
    for (const RangeFindings& range : findings) {
        for (const std::string& word : range.plain_words) add_plain_word(word);
    }
    for (std::size_t entry = 0; entry < index.size(); ++entry) {
        if (!index.may_name_placeholders(entry)) continue;
        for_each_placeholder(index.value(entry), [&](std::string_view word) {
            if (index.find(word) == EntryIndex::kNone) add_plain_word(word);
        });
    }
    Numbering numbering(index, input);
    numbering.leave_out_words_of(plain_words);
    for (const RangeFindings& range : findings) {
        for (const std::size_t entry : range.entries) numbering.number(entry);
    }
    numbering.number_the_rest();

    // A token that names no entry reads as it did: the rest are rewritten,
    // without reaching every token's text again.
    oneapi::tbb::parallel_for(std::size_t{0}, kTokenRanges, [&](std::size_t r) {
        std::string scratch;
        for (const std::uint32_t offset : findings[r].naming_tokens) {
            for_each_token_text(tokens[r * range_size + offset],
                                [&](std::string& text) { rewrite(text, index, numbering, scratch); });
        }
        for (const NamingReference& reference : findings[r].naming_references) {
            reference_text(tokens[r * range_size + reference.token])->assign(numbering.name(reference.entry));
        }
    });
    findings = {};
    index.keep_only_lookup();
    SectionRanks ranks;
    for (std::size_t s = 0; s < taken.size(); ++s) ranks[s] = rename_entries(taken[s], index, numbering);
    return ranks;
}

template <class Output>
void renumber(Output& output, const InputPlaceholders& input) {
    const auto sections = numbered_sections(output.dictionary);
    SectionEntries taken = take_numbered_entries(output.dictionary);
    std::optional<SectionRanks> ranks = rename_all(output, taken, input);
    if (!ranks) {
        // No key is a placeholder: every section goes back as it was.
        for (std::size_t s = 0; s < sections.size(); ++s) *sections[s] = StringMap(std::move(taken[s]));
        return;
    }
    // What found, numbered and named the entries is gone: its pages go back
    // before the sections' indexes are built, the step that holds the most.
    return_freed_pages();
    for (std::size_t s = 0; s < sections.size(); ++s) {
        *sections[s] = section_in_rank_order(std::move(taken[s]), std::move((*ranks)[s]));
    }
}

}  // namespace

void renumber_placeholders(CompressionOutput& output, const InputPlaceholders& input) { renumber(output, input); }

void renumber_placeholders(RunCompressionOutput& output, const InputPlaceholders& input) { renumber(output, input); }

}  // namespace zantibrel
