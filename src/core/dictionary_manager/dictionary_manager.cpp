#include "core/dictionary_manager/dictionary_manager.hpp"

#include <algorithm>
#include <charconv>

#include "core/dictionary_manager/id_block.hpp"
#include "core/dictionary_manager/manager_state.hpp"

namespace zantibrel {

namespace {

constexpr std::size_t kMinPathBytes = 10;
constexpr std::size_t kMinPackageBytes = 5;
constexpr std::size_t kMinMacroBytes = 10;
constexpr std::size_t kMinCommandBytes = 10;

std::atomic<std::uint64_t> next_manager_serial{1};

// Where a manager's new ids come from: its per-thread id blocks, named by
// its serial, and the input's placeholder-like words it must skip.
struct IdSource {
    std::uint64_t manager_serial;
    const InputPlaceholders& avoided;
};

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

// The placeholder of `text`, made on first sight. The value map's shard stays
// write-locked from the second look until both maps hold the entry (value
// map first, then token map; nothing locks them the other way round), so a
// text never gets two placeholders, even when threads race on it.
std::string intern_into(EntryKind& kind, const IdSource& source, std::string_view text) {
    if (auto known = kind.by_value.find(text)) return std::move(*known);
    ShardedMap::Shard& shard = kind.by_value.shard_for(text);
    std::unique_lock guard(shard.lock);
    if (const auto it = shard.map.find(text); it != shard.map.end()) return it->second;
    std::string placeholder(kind.prefix);
    placeholder += std::to_string(take_id(kind, source));
    kind.by_token.insert(placeholder, std::string(text));
    shard.map.emplace(std::string(text), placeholder);
    return placeholder;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> EntryKind::entries_in_id_order() const {
    std::vector<std::pair<std::uint64_t, std::pair<std::string, std::string>>> keyed;
    by_token.for_each([&](const std::string& placeholder, const std::string& value) {
        std::uint64_t id = 0;
        std::from_chars(placeholder.data() + prefix.size(), placeholder.data() + placeholder.size(), id);
        keyed.push_back({id, {placeholder, value}});
    });
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(keyed.size());
    for (auto& entry : keyed) out.push_back(std::move(entry.second));
    return out;
}

DictionaryManager::DictionaryManager() : state_(std::make_unique<State>()) {
    state_->serial = next_manager_serial.fetch_add(1, std::memory_order_relaxed);
}

DictionaryManager::~DictionaryManager() = default;

void DictionaryManager::avoid_placeholders_of(std::string_view input) { state_->input_placeholders.collect(input); }

std::string DictionaryManager::intern_path(std::string_view path) {
    if (path.size() < kMinPathBytes || path.starts_with('$')) return std::string(path);
    return intern_into(state_->paths, {state_->serial, state_->input_placeholders}, path);
}

std::string DictionaryManager::intern_package(std::string_view package) {
    if (package.size() < kMinPackageBytes) return std::string(package);
    return intern_into(state_->packages, {state_->serial, state_->input_placeholders}, package);
}

std::string DictionaryManager::intern_macro(std::string_view value) {
    if (value.size() < kMinMacroBytes) return std::string(value);
    return intern_into(state_->macros, {state_->serial, state_->input_placeholders}, value);
}

void DictionaryManager::intern_macros(std::vector<std::string> values) {
    for (const auto& value : values) intern_macro(value);
}

void DictionaryManager::intern_commands(std::vector<std::string> commands) {
    for (const auto& command : commands) {
        if (command.size() >= kMinCommandBytes) intern_into(state_->commands, {state_->serial, state_->input_placeholders}, command);
    }
}

std::optional<std::string> DictionaryManager::path_for_token(std::string_view token) const {
    return state_->paths.by_token.find(token);
}

}  // namespace zantibrel
