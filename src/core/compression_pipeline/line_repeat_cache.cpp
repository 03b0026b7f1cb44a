#include "core/compression_pipeline/line_repeat_cache.hpp"

#include <algorithm>

#include "core/utils/siphash.hpp"

namespace zantibrel {

void LineRepeatCache::expect_lines(std::size_t line_count) {
    seen_.reserve(std::min(line_count, REPEAT_CACHE_MAX_ENTRIES + 1));
}

std::uint64_t LineRepeatCache::line_hash(const RepeatKey& key) {
    // The bytes, the line feed if any, then 0xFF, hashed with both keys 0.
    SipHasher13 hasher(0, 0);
    hasher.write(key.text);
    if (key.line_feed) hasher.write("\n");
    hasher.write("\xFF");
    return hasher.finish();
}

bool LineRepeatCache::is_reference(std::uint64_t hash, const RepeatKey& key) {
    if (!is_candidate(key)) return false;
    const auto found = seen_.find(hash);
    if (found == seen_.end()) {
        // Past the bound a new line is simply sliced, while a line already
        // seen is still known.
        if (seen_.size() <= REPEAT_CACHE_MAX_ENTRIES) seen_.emplace(hash, key);
        return false;
    }
    // The text is compared, so a hash collision never makes one line come
    // back as another.
    return found->second == key;
}

}  // namespace zantibrel
