// DirectoryTrie: the trie of '/'-separated path components that directory placeholders come from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/dictionary_manager/input_placeholders.hpp"
#include "base/utils/ordered_map.hpp"

namespace zantibrel {

// One directory of the trie of '/'-separated path components: how many
// paths pass through it or end at it, whether any runs on below it, and how
// many of its subdirectories are busy.
struct DirectoryTrieNode {
    std::size_t depth = 0;
    std::string_view component;
    std::uint64_t count = 0;
    bool has_children = false;
    std::uint64_t busy_children = 0;
};

// Whether building the dictionary counts the path entry toward the
// directories' placeholders: every absolute path is counted, whether or not
// the result names it.
inline bool counts_toward_directories(std::string_view path) { return path.starts_with('/'); }

// The trie of the components of absolute paths, kept as the busy nodes only
// (more than a handful of paths through them), depth first with children in
// text order. A node that few paths pass through can never get a
// placeholder, nor can anything below it, so a million distinct paths cost
// only their sorted views and the few busy directories. Built from a sorted
// list without recursion, so a path of a million slashes costs neither stack
// depth nor quadratic time.
class DirectoryTrie {
public:
    // The components are views into `paths`, whose texts outlive the trie.
    explicit DirectoryTrie(std::vector<std::string_view> paths);

    // Gives every directory that many paths share a "$D{n}" placeholder,
    // numbered from 1 depth first (a directory before the ones below it),
    // written into `directories` as "/" + its path, or as its enclosing
    // directory's placeholder + "/" + its path below that one. Numbers whose
    // "$D" placeholder occurs in the input are skipped.
    void assign_directory_tokens(StringMap& directories, const InputPlaceholders& input_placeholders) const;

private:
    static bool qualifies(const DirectoryTrieNode& node, std::size_t full_bytes);

    // Depth first; the root (depth 0) first.
    std::vector<DirectoryTrieNode> nodes_;
};

}  // namespace zantibrel
