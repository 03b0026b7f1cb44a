#include "core/compression_pipeline/line_repeat_cache.hpp"

#include <algorithm>

#include "core/utils/siphash.hpp"

namespace zantibrel {

void LineRepeatCache::expect_lines(std::size_t line_count) {
    const std::size_t buckets = std::min(line_count, REPEAT_CACHE_MAX_ENTRIES + 1);
    seen_.rehash(buckets);
    placeholders_.rehash(buckets);
}

std::uint64_t LineRepeatCache::line_hash(std::string_view key_text) {
    // The bytes followed by 0xFF, hashed with both keys 0: the same value in
    // every process and run.
    SipHasher13 hasher(0, 0);
    hasher.write(key_text);
    hasher.write("\xFF");
    return hasher.finish();
}

LineRepeatCache::Sighting LineRepeatCache::record_sighting(std::uint64_t hash, std::string_view key_text) {
    // The seen set is bounded like the placeholder map: past the bound a new
    // line is simply sliced, while a line already in it is still known.
    if (seen_.size() > REPEAT_CACHE_MAX_ENTRIES) {
        SeenMap::const_accessor found;
        if (!seen_.find(found, hash)) return Sighting::Unrecorded;
        return found->second == key_text ? Sighting::Repeat : Sighting::Unrecorded;
    }
    // Below the bound one insertion both looks the line up and records it.
    SeenMap::accessor slot;
    if (seen_.insert(slot, hash)) {
        slot->second.assign(key_text);
        return Sighting::First;
    }
    return slot->second == key_text ? Sighting::Repeat : Sighting::Unrecorded;
}

std::optional<Token> LineRepeatCache::lookup(std::string_view key_text, const PluginContext& context,
                                             LocalMap& local) {
    if (key_text.size() < REPEAT_CACHE_MIN_LINE_BYTES) return std::nullopt;
    const std::uint64_t hash = line_hash(key_text);

    if (auto it = local.find(hash); it != local.end()) {
        if (it->second->text != key_text) return std::nullopt;
        return Token::dict_ref(it->second->placeholder);
    }
    {
        PlaceholderMap::const_accessor found;
        if (placeholders_.find(found, hash)) {
            if (found->second->text != key_text) return std::nullopt;
            local.insert_or_assign(hash, found->second);
            return Token::dict_ref(found->second->placeholder);
        }
    }
    if (record_sighting(hash, key_text) != Sighting::Repeat) return std::nullopt;
    if (placeholders_.size() > REPEAT_CACHE_MAX_ENTRIES) return std::nullopt;

    auto entry = std::make_shared<const Entry>(Entry{std::string(key_text), context.intern_macro(key_text)});
    {
        PlaceholderMap::accessor slot;
        placeholders_.insert(slot, hash);
        slot->second = entry;
    }
    local.insert_or_assign(hash, entry);
    return Token::dict_ref(entry->placeholder);
}

}  // namespace zantibrel
