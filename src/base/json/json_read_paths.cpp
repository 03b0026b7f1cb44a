// The key paths a record reader reads, asked as a JsonMemberFilter asks members.
#include "base/json/json_read_paths.hpp"

#include <algorithm>

namespace zantibrel {

// Groups the read paths by first key, so a question about a member compares only paths under its
// top-level key. Keys are held as views, so their text must outlive this object.
JsonReadPaths::JsonReadPaths(const std::vector<std::vector<std::string_view>>& read_paths,
                             std::span<const std::string_view> present_keys) {
    for (const std::string_view key : present_keys) by_top_key_[key];
    for (const std::vector<std::string_view>& path : read_paths) {
        if (path.empty()) continue;
        ReadUnder& under = by_top_key_[path.front()];
        if (path.size() == 1) {
            under.whole = true;
        } else {
            under.deep_paths.push_back(path);
        }
    }
}

// `key_path` must hold at least one key.
JsonMemberUse JsonReadPaths::use_at(std::span<const std::string_view> key_path) const {
    const auto under = by_top_key_.find(key_path.front());
    if (under == by_top_key_.end()) return JsonMemberUse::None;
    if (under->second.whole) return JsonMemberUse::Whole;
    // A key asked only for presence has no deep paths, so it stays Way here and its members None.
    JsonMemberUse use = key_path.size() == 1 ? JsonMemberUse::Way : JsonMemberUse::None;
    for (const std::vector<std::string_view>& path : under->second.deep_paths) {
        const std::size_t shared = std::min(path.size(), key_path.size());
        if (!std::equal(path.begin() + 1, path.begin() + static_cast<std::ptrdiff_t>(shared), key_path.begin() + 1)) {
            continue;
        }
        if (key_path.size() >= path.size()) return JsonMemberUse::Whole;
        // No return yet: with a/b/c and a/b read, a/b is Way by the first path but Whole by the
        // second.
        use = JsonMemberUse::Way;
    }
    return use;
}

std::vector<std::string_view> keys_of_path(std::string_view path) {
    std::vector<std::string_view> keys;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        keys.push_back(path.substr(0, slash));
        // Without the npos test, slash + 1 would wrap to 0 and the loop never end. "a//b" gives an
        // empty middle key, "a/" just "a".
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return keys;
}

}  // namespace zantibrel
