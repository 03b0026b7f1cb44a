// Adopting a chunk's placeholder entries into the call's manager and renaming them in its tokens.

#include "core/compression_pipeline/chunk_placeholders.hpp"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "core/compression_pipeline/placeholder_name.hpp"
#include "core/compression_pipeline/placeholder_words.hpp"
#include "core/dictionary_manager/directory_trie.hpp"
#include "core/dictionary_manager/text_blocks.hpp"
#include "base/utils/thread_stop_check.hpp"

namespace zantibrel {

namespace {

using Entry = DictionaryManager::Entry;
using FamilyAndId = ChunkEntryNumbers::FamilyAndId;

constexpr std::uint64_t kWaiting = ChunkEntryNumbers::kWaiting;
constexpr std::uint64_t kNotWaitedFor = ChunkEntryNumbers::kNotWaitedFor;

bool is_call_id(std::uint64_t number) { return number != ChunkEntryNumbers::kUnread && number < kNotWaitedFor; }

// How many entries ahead of its adoption an entry's slot is asked for.
constexpr std::size_t kAdoptReadAhead = 12;

// A family's ids past this many for each of its entries stand in its map:
// a list over so sparse ids would take more room than a map.
constexpr std::uint64_t kListedIdsPerEntry = 4;
constexpr std::uint64_t kLeastListedIds = 1024;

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

FamilyAndId key_of(const Entry& entry) { return {entry.family, entry.id}; }

// Whether the entry's text may name other entries.
bool may_name_others(const Entry& entry) { return entry.text.find('$') != std::string_view::npos; }

// The new name of the chunk's placeholder `word`, if its entry has one.
std::optional<std::string> call_name(const ChunkEntryNumbers& numbers, std::string_view word) {
    const auto placeholder = family_and_id(word);
    if (!placeholder) return std::nullopt;
    const std::uint64_t id = numbers.get(*placeholder);
    if (!is_call_id(id)) return std::nullopt;
    std::string name(1, '$');
    name += kFamilyPrefixes[static_cast<std::size_t>(placeholder->first)];
    char digits[std::numeric_limits<std::uint64_t>::digits10 + 1];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), id);
    return name.append(digits, written.ptr);
}

auto rename_by(const ChunkEntryNumbers& numbers) {
    return [&numbers](std::string_view word) { return call_name(numbers, word); };
}

// Marks the chunk's entries the result can read as waiting for their new
// names: those its tokens name, the paths building the dictionary counts
// whether or not they are named, and every entry their texts name. The rest
// a plugin made and then did not use (a compaction that came out no shorter
// gives its slice back as written): adopted, each would be copied, indexed
// and numbered only to be dropped.
void mark_entries_read(ChunkEntryNumbers& numbers, const DictionaryManager& chunk, std::vector<Token>& tokens) {
    // Read entries whose texts may name others, those texts not read yet.
    std::vector<Entry> unfollowed;
    const auto mark = [&](const Entry& entry) {
        if (numbers.get(key_of(entry)) != ChunkEntryNumbers::kUnread) return;
        numbers.set(key_of(entry), kWaiting);
        if (may_name_others(entry)) unfollowed.push_back(entry);
    };
    const auto mark_named = [&](std::string_view word) {
        const auto named = family_and_id(word);
        if (!named) return;
        if (const std::optional<Entry> entry = chunk.entry(named->first, named->second)) mark(*entry);
    };
    for (Token& token : tokens) {
        for_each_token_text(token, [&](const std::string& text) { for_each_placeholder(text, mark_named); });
    }
    chunk.for_each_entry([&](const Entry& entry) {
        stop_if_asked_now_and_then();
        if (entry.family == DictionaryManager::EntryFamily::path && counts_toward_directories(entry.text)) mark(entry);
    });
    while (!unfollowed.empty()) {
        const Entry entry = unfollowed.back();
        unfollowed.pop_back();
        for_each_placeholder(entry.text, mark_named);
    }
}

// Adopts the entries given in turn, in that order. The call's tables are
// large and far from the cache: each entry's slot is asked for some entries
// ahead, so its search need not wait.
class AdoptionAhead {
public:
    AdoptionAhead(DictionaryManager& call, ChunkEntryNumbers& numbers) : call_(call), numbers_(numbers) {}

    void add(const Entry& entry) {
        const DictionaryManager::HashedEntry hashed = DictionaryManager::hashed(entry);
        call_.prefetch_adopt(hashed);
        if (held_ == kAdoptReadAhead) adopt_first_held();
        ahead_[(first_ + held_) % kAdoptReadAhead] = hashed;
        ++held_;
    }
    // Adopts the entries still held, before their texts go.
    void adopt_held() {
        while (held_ > 0) adopt_first_held();
    }
    // How many entries were adopted in all.
    std::size_t adopted() const { return adopted_; }

private:
    void adopt_first_held() {
        const DictionaryManager::HashedEntry& hashed = ahead_[first_];
        numbers_.set(key_of(hashed.entry), call_.adopt(hashed));
        first_ = (first_ + 1) % kAdoptReadAhead;
        --held_;
        ++adopted_;
    }

    DictionaryManager& call_;
    ChunkEntryNumbers& numbers_;
    std::array<DictionaryManager::HashedEntry, kAdoptReadAhead> ahead_{};
    std::size_t first_ = 0;
    std::size_t held_ = 0;
    std::size_t adopted_ = 0;
};

// The entries whose texts may name others, copied aside from a manager that
// lets its texts go: they are adopted once every entry they name is.
class EntriesAside {
public:
    void add(const Entry& entry) {
        const StoredText& copy = texts_.at(texts_.store(entry.text, entry.id));
        entries_.push_back(Entry{entry.family, entry.id, copy.text()});
    }
    // The entries in their families' order, each family's by id: an entry
    // names entries made before it, so in this order nearly every one finds
    // the new names of those it names. Their texts stay while this lives.
    std::vector<Entry> in_making_order() {
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            stop_if_asked_now_and_then();
            return a.family != b.family ? a.family < b.family : a.id < b.id;
        });
        return std::move(entries_);
    }

private:
    TextBlocks texts_;
    std::vector<Entry> entries_;
};

// Whether the text names an entry of the chunk that a text waits for.
bool waits_for_others(std::string_view text, const ChunkEntryNumbers& numbers) {
    bool waits = false;
    for_each_placeholder(text, [&](std::string_view word) {
        if (waits) return;
        const auto named = family_and_id(word);
        waits = named && numbers.get(*named) == kWaiting;
    });
    return waits;
}

// Adopts the entries whose texts name placeholders, renamed first; returns
// how many. An entry's text can only name entries made before it, so a pass
// in the entries' order names nearly all; the rare rest waits for a later
// pass, and an entry that would wait forever is taken as it is.
std::size_t adopt_entries_naming_others(DictionaryManager& call, std::vector<Entry> pending,
                                        ChunkEntryNumbers& numbers) {
    const std::size_t count = pending.size();
    const auto renamed = rename_by(numbers);
    std::string scratch;
    while (!pending.empty()) {
        std::vector<Entry> waiting;
        for (const Entry& entry : pending) {
            stop_if_asked_now_and_then();
            if (waits_for_others(entry.text, numbers)) {
                waiting.push_back(entry);
                continue;
            }
            std::string text(entry.text);
            rename_placeholders(text, renamed, scratch);
            numbers.set(key_of(entry), call.adopt(entry.family, text));
        }
        if (waiting.size() == pending.size()) {
            for (const Entry& entry : waiting) numbers.set(key_of(entry), kNotWaitedFor);
        }
        pending = std::move(waiting);
    }
    return count;
}

}  // namespace

ChunkEntryNumbers::ChunkEntryNumbers(const DictionaryManager& chunk) {
    struct Span {
        std::uint64_t first = 0;
        std::uint64_t last = 0;
        std::uint64_t count = 0;
    };
    std::array<Span, kFamilies> spans{};
    // Each family is visited in the order of its ids.
    chunk.for_each_entry([&](const DictionaryManager::Entry& entry) {
        stop_if_asked_now_and_then();
        Span& span = spans[static_cast<std::size_t>(entry.family)];
        if (span.count++ == 0) span.first = entry.id;
        span.last = entry.id;
    });
    for (std::size_t f = 0; f < kFamilies; ++f) {
        const Span& span = spans[f];
        entry_count_ += span.count;
        if (span.count == 0) continue;
        const std::uint64_t listed =
            std::min(span.last - span.first + 1, kListedIdsPerEntry * span.count + kLeastListedIds);
        families_[f].first_id = span.first;
        families_[f].listed.assign(listed, code_of(kUnread));
    }
}

ChunkEntryNumbers::Code ChunkEntryNumbers::code_of(std::uint64_t number) {
    if (number == kWaiting) return kWaitingCode;
    if (number == kNotWaitedFor) return kNotWaitedForCode;
    return number < kInMap ? static_cast<Code>(number) : kInMap;
}

std::uint64_t ChunkEntryNumbers::number_of(Code code) {
    if (code == kWaitingCode) return kWaiting;
    if (code == kNotWaitedForCode) return kNotWaitedFor;
    return code;
}

std::uint64_t ChunkEntryNumbers::get(const FamilyAndId& entry) const {
    const Family& family = families_[static_cast<std::size_t>(entry.first)];
    const std::uint64_t id = entry.second;
    if (id >= family.first_id && id - family.first_id < family.listed.size()) {
        const Code code = family.listed[id - family.first_id];
        if (code != kInMap) return number_of(code);
    }
    const auto found = family.beyond.find(id);
    return found == family.beyond.end() ? kUnread : found->second;
}

void ChunkEntryNumbers::set(const FamilyAndId& entry, std::uint64_t number) {
    Family& family = families_[static_cast<std::size_t>(entry.first)];
    const std::uint64_t id = entry.second;
    if (id >= family.first_id && id - family.first_id < family.listed.size()) {
        const Code code = code_of(number);
        family.listed[id - family.first_id] = code;
        if (code != kInMap) return;
    }
    family.beyond.insert_or_assign(id, number);
}

std::optional<std::string> ChunkPlaceholderNames::find(std::string_view word) const {
    return call_name(call_ids_, word);
}

ChunkPlaceholderNames adopt_chunk_entries(DictionaryManager& call, DictionaryManager&& chunk,
                                          std::vector<Token>& tokens) {
    ChunkEntryNumbers numbers(chunk);
    mark_entries_read(numbers, chunk, tokens);
    // Most texts name no placeholder and are taken as they are, in the order
    // the chunk stored them, each block of the chunk's texts going once its
    // entries are taken: the call's manager grows into the room the chunk's
    // leaves instead of beside it. The order they are taken in decides only
    // the call's ids, which the joined result numbers again.
    AdoptionAhead adoption(call, numbers);
    EntriesAside naming_others;
    std::move(chunk).take_each_entry(
        [&](const Entry& entry) {
            stop_if_asked_now_and_then();
            if (numbers.get(key_of(entry)) != kWaiting) return;
            if (may_name_others(entry)) {
                naming_others.add(entry);
            } else {
                adoption.add(entry);
            }
        },
        [&adoption] { adoption.adopt_held(); });
    const std::size_t adopted =
        adoption.adopted() + adopt_entries_naming_others(call, naming_others.in_making_order(), numbers);
    return ChunkPlaceholderNames(std::move(numbers), adopted);
}

void rename_chunk_placeholders(std::vector<Token>& tokens, const ChunkPlaceholderNames& names) {
    if (names.empty()) return;
    const auto renamed = [&names](std::string_view word) { return names.find(word); };
    std::string scratch;
    for (Token& token : tokens) {
        for_each_token_text(token, [&](std::string& text) { rename_placeholders(text, renamed, scratch); });
    }
}

}  // namespace zantibrel
