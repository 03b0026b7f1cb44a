#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary_manager/input_placeholders.hpp"
#include "core/utils/ordered_map.hpp"

namespace zantibrel {

// One node of the trie of path components: how many inserted paths pass
// through it or end at it, and its children by component.
struct DirectoryTrieNode {
    // Children in text order, so that directories are numbered the same way
    // on every run; values are indices into the trie's node list.
    std::map<std::string, std::size_t, std::less<>> children;
    std::uint64_t count = 0;
};

// The trie of the '/'-separated components of absolute paths. Nodes live in
// one flat list and are walked without recursion, so a path of a million
// slashes costs neither stack depth nor quadratic time.
class DirectoryTrie {
public:
    DirectoryTrie();

    // Adds one path given as its components (empty ones included).
    void insert(const std::vector<std::string_view>& components);

    // Gives every directory that many paths share a "$D{n}" placeholder,
    // numbered from 1 depth first (a directory before the ones below it),
    // written into `directories` as "/" + its path, or as its enclosing
    // directory's placeholder + "/" + its path below that one. Numbers whose
    // "$D" placeholder occurs in the input are skipped.
    void assign_directory_tokens(StringMap& directories, const InputPlaceholders& input_placeholders) const;

private:
    bool qualifies(const DirectoryTrieNode& node, std::size_t full_bytes) const;

    std::vector<DirectoryTrieNode> nodes_;
};

}  // namespace zantibrel
