// The dictionary manager: interning texts as placeholders and handing out their ids.

#include "core/dictionary_manager/dictionary_manager.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <limits>
#include <mutex>
#include <shared_mutex>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/utils/each_entry.hpp"
#include "base/utils/freed_bytes_step.hpp"
#include "base/utils/freed_pages.hpp"
#include "core/dictionary_manager/id_block.hpp"
#include "core/dictionary_manager/manager_state.hpp"

namespace zantibrel {

namespace {

constexpr std::size_t kMinPathBytes = 10;
constexpr std::size_t kMinPackageBytes = 5;
constexpr std::size_t kMinMacroBytes = 10;
constexpr std::size_t kMinCommandBytes = 10;

std::atomic<std::uint64_t> next_manager_serial{1};

std::uint64_t take_any_id(EntryKind& kind, std::uint64_t manager_serial) {
    if (kind.block_kind) return take_block_id(manager_serial, *kind.block_kind, kind.counter);
    return kind.counter.fetch_add(1, std::memory_order_relaxed);
}

// The next id whose placeholder does not occur in the input.
std::uint64_t take_id(EntryKind& kind, const IdSource& source) {
    std::uint64_t id = take_any_id(kind, source.manager_serial);
    while (source.avoided.occurs(kind.prefix, id)) id = take_any_id(kind, source.manager_serial);
    return id;
}

// How often a thread that finds a shard's write lock taken tries it again
// before it sleeps on it.
constexpr int kShardLockTries = 200;

// Takes the shard's write lock. It is held for one look and store, far less
// time than putting a thread to sleep and waking it takes: chunks adopting
// their entries into the call's manager at once, each sleeping on the lock
// another holds, would queue behind one another for longer than the work
// they wait for.
void lock_to_store(std::unique_lock<std::shared_mutex>& guard) {
    for (int tries = 0; tries < kShardLockTries; ++tries) {
        if (guard.try_lock()) return;
#if defined(__SSE2__)
        _mm_pause();
#endif
    }
    guard.lock();
}

// The id of `text`, made on first sight. The value map's shard stays
// write-locked from the look until the entry is stored and its id slot points
// at it, so a text never gets two ids, even when threads race on it. The text
// is looked up once, under the write lock: most managers are a chunk's, used
// by one thread, where a read-locked look first would only search the shard
// twice for every new text.
std::uint64_t intern_id_into(EntryKind& kind, const IdSource& source, const HashedText& key) {
    ShardedMap::Shard& shard = kind.by_value.shard_for(key);
    std::unique_lock guard(shard.lock, std::defer_lock);
    lock_to_store(guard);
    if (const auto known = shard.table.find(key)) return *known;
    const std::uint64_t id = take_id(kind, source);
    kind.texts.set(id, &shard.table.store(key, id));
    return id;
}

// The placeholder of `text`, made on first sight.
std::string intern_into(EntryKind& kind, const IdSource& source, const HashedText& key) {
    return kind.placeholder(intern_id_into(kind, source, key));
}

constexpr std::array kEntryFamilies{DictionaryManager::EntryFamily::path, DictionaryManager::EntryFamily::package,
                                    DictionaryManager::EntryFamily::macro, DictionaryManager::EntryFamily::command};

// The id of an exact placeholder of `kind`: its prefix and an id written the
// way ids are (digits only, no leading zero).
std::optional<std::uint64_t> id_of_placeholder(const EntryKind& kind, std::string_view token) {
    if (!token.starts_with(kind.prefix)) return std::nullopt;
    const std::string_view digits = token.substr(kind.prefix.size());
    if (digits.empty() || digits.front() == '0') return std::nullopt;
    std::uint64_t id = 0;
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (parsed.ec != std::errc{} || parsed.ptr != digits.data() + digits.size()) return std::nullopt;
    return id;
}

}  // namespace

std::string EntryKind::placeholder(std::uint64_t id) const {
    // Written whole in place from its end, the digits first, then made a
    // string once: a placeholder is short enough to need no allocation, and
    // its few digits and prefix bytes cost less one by one than measured
    // and copied by the general routines.
    char written[kMaxPrefixBytes + std::numeric_limits<std::uint64_t>::digits10 + 1];
    char* first = std::end(written);
    do {
        *--first = static_cast<char>('0' + id % 10);
        id /= 10;
    } while (id != 0);
    for (std::size_t at = prefix.size(); at-- > 0;) *--first = prefix[at];
    return std::string(first, std::end(written));
}

namespace {

// How many texts the kind has.
std::size_t text_count(const IdSlots& texts) {
    std::size_t count = 0;
    texts.for_each([&count](std::uint64_t, const StoredText&) { ++count; });
    return count;
}

}  // namespace

std::vector<const StoredText*> EntryKind::entries_in_id_order() const {
    // The slots are read in order, taking each text's place but not reading
    // it: a large dictionary's texts lie far apart in memory, and whoever
    // copies them reaches each on all cores.
    // Counted first: a large kind's list would otherwise take its room
    // about twice over as it grows.
    std::vector<const StoredText*> filled;
    filled.reserve(text_count(texts));
    texts.for_each([&](std::uint64_t, const StoredText& stored) { filled.push_back(&stored); });
    return filled;
}

std::vector<const StoredText*> EntryKind::take_entries_in_id_order() {
    std::vector<const StoredText*> filled;
    filled.reserve(text_count(texts));
    // The list's room is taken as it is filled, and the slots' freed room
    // is not what it takes: their pages go back as the list grows.
    FreedBytesStep freed(freed_step_for(filled.capacity() * sizeof(const StoredText*)));
    texts.take_each([&](std::uint64_t, const StoredText& stored) { filled.push_back(&stored); },
                    [&freed](std::size_t bytes) { freed.let_go_of(bytes); });
    return filled;
}

std::unique_ptr<DictionaryManager::State> DictionaryManager::new_state() {
    auto state = std::make_unique<State>();
    state->serial = next_manager_serial.fetch_add(1, std::memory_order_relaxed);
    return state;
}

DictionaryManager::DictionaryManager() : state_(new_state()) {}

DictionaryManager::~DictionaryManager() = default;

void DictionaryManager::avoid_placeholders_of(std::string_view input) { state_->input_placeholders->collect(input); }

void DictionaryManager::avoid_placeholders_as(const DictionaryManager& other) {
    state_->input_placeholders = other.state_->input_placeholders;
}

const InputPlaceholders& DictionaryManager::avoided_placeholders() const { return *state_->input_placeholders; }

EntryKind& DictionaryManager::State::kind(EntryFamily family) {
    switch (family) {
        case EntryFamily::path:
            return paths;
        case EntryFamily::package:
            return packages;
        case EntryFamily::macro:
            return macros;
        case EntryFamily::command:
            break;
    }
    return commands;
}

void DictionaryManager::release_lookup() {
    for (const EntryFamily family : kEntryFamilies) state_->kind(family).by_value.release_slots();
}

std::unique_ptr<DictionaryManager::State> DictionaryManager::take_state() {
    std::unique_ptr<State> emptied = new_state();
    emptied->input_placeholders = state_->input_placeholders;
    return std::exchange(state_, std::move(emptied));
}

void DictionaryManager::release_entries() { take_state(); }

void DictionaryManager::for_each_entry(const std::function<void(const Entry&)>& visit) const {
    for (const EntryFamily family : kEntryFamilies) {
        state_->kind(family).texts.for_each([&](std::uint64_t id, const StoredText& stored) {
            visit(Entry{family, id, stored.text()});
        });
    }
}

void DictionaryManager::take_each_entry(const std::function<void(const Entry&)>& visit,
                                        const std::function<void()>& before_texts_go) && {
    // Taken out first: the manager is left whole and empty wherever the
    // visit stops, and what is not visited yet goes with `taken`.
    const std::unique_ptr<State> taken = take_state();
    for (const EntryFamily family : kEntryFamilies) {
        EntryKind& kind = taken->kind(family);
        kind.texts.clear();
        kind.by_value.release_slots();
    }
    for (const EntryFamily family : kEntryFamilies) {
        taken->kind(family).by_value.take_texts(
            [&](const StoredText& stored) {
                visit(Entry{family, stored.id(), stored.text()});
            },
            before_texts_go);
    }
}

std::optional<DictionaryManager::Entry> DictionaryManager::entry(EntryFamily family, std::uint64_t id) const {
    const StoredText* stored = state_->kind(family).texts.get(id);
    if (!stored) return std::nullopt;
    return Entry{family, id, stored->text()};
}

bool DictionaryManager::has_given_no_id() const {
    return std::all_of(kEntryFamilies.begin(), kEntryFamilies.end(), [this](EntryFamily family) {
        return state_->kind(family).counter.load(std::memory_order_relaxed) == 1;
    });
}

std::uint64_t DictionaryManager::adopt(EntryFamily family, std::string_view text) {
    return intern_id_into(state_->kind(family), state_->id_source(), HashedText(text));
}

DictionaryManager::HashedEntry DictionaryManager::hashed(const Entry& entry) {
    return {entry, HashedText(entry.text).hash};
}

std::uint64_t DictionaryManager::adopt(const HashedEntry& hashed) {
    return intern_id_into(state_->kind(hashed.entry.family), state_->id_source(),
                          HashedText(hashed.entry.text, hashed.hash));
}

void DictionaryManager::prefetch_adopt(const HashedEntry& hashed) {
    state_->kind(hashed.entry.family).by_value.prefetch(HashedText(hashed.entry.text, hashed.hash));
}

std::string DictionaryManager::intern_path(std::string_view path) {
    if (path.size() < kMinPathBytes || path.starts_with('$')) return std::string(path);
    return intern_into(state_->paths, state_->id_source(), HashedText(path));
}

std::string DictionaryManager::intern_package(std::string_view package) {
    if (package.size() < kMinPackageBytes) return std::string(package);
    return intern_into(state_->packages, state_->id_source(), HashedText(package));
}

std::string DictionaryManager::intern_macro(std::string_view value) {
    if (value.size() < kMinMacroBytes) return std::string(value);
    return intern_into(state_->macros, state_->id_source(), HashedText(value));
}

void DictionaryManager::intern_macros(const std::vector<std::string_view>& values) {
    for (const std::string_view value : values) intern_macro(value);
}

void DictionaryManager::intern_commands(const std::vector<std::string_view>& commands) {
    for (const std::string_view command : commands) {
        if (command.size() >= kMinCommandBytes) intern_into(state_->commands, state_->id_source(), HashedText(command));
    }
}

std::optional<std::string> DictionaryManager::path_for_token(std::string_view token) const {
    const auto id = id_of_placeholder(state_->paths, token);
    if (!id) return std::nullopt;
    const StoredText* path = state_->paths.texts.get(*id);
    if (!path) return std::nullopt;
    return std::string(path->text());
}

std::optional<std::string_view> DictionaryManager::text_for_token(std::string_view token) const {
    // "$PK" before "$P": a package's placeholder opens as a path's does.
    for (const EntryKind* kind : {&state_->packages, &state_->paths, &state_->macros, &state_->commands}) {
        const auto id = id_of_placeholder(*kind, token);
        if (!id) continue;
        const StoredText* text = kind->texts.get(*id);
        return text ? std::optional<std::string_view>(text->text()) : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace zantibrel
