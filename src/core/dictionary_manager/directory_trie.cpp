#include "core/dictionary_manager/directory_trie.hpp"

#include <algorithm>

namespace zantibrel {

namespace {

// A directory is worth a placeholder when its path is long enough to pay for
// it and many paths run through it: at least two busy subdirectories, or, for
// a leaf, many paths of its own.
constexpr std::size_t kMinDirectoryBytes = 16;
constexpr std::uint64_t kBusyCount = 10;

}  // namespace

DirectoryTrie::DirectoryTrie() : nodes_(1) {}

void DirectoryTrie::insert(const std::vector<std::string_view>& components) {
    std::size_t node = 0;
    ++nodes_[node].count;
    for (const auto component : components) {
        auto& children = nodes_[node].children;
        auto it = children.find(component);
        if (it == children.end()) {
            it = children.emplace(std::string(component), nodes_.size()).first;
            node = it->second;
            nodes_.emplace_back();
        } else {
            node = it->second;
        }
        ++nodes_[node].count;
    }
}

bool DirectoryTrie::qualifies(const DirectoryTrieNode& node, std::size_t full_bytes) const {
    if (full_bytes < kMinDirectoryBytes) return false;
    if (node.children.empty()) return node.count > kBusyCount;
    const auto busy = std::count_if(node.children.begin(), node.children.end(),
                                    [this](const auto& child) { return nodes_[child.second].count > kBusyCount; });
    return busy >= 2;
}

void DirectoryTrie::assign_directory_tokens(StringMap& directories, const InputPlaceholders& input_placeholders) const {
    // `path` holds the relative path of the node being visited from
    // `relative_begin` on; a frame records where its own relative path sits.
    struct Frame {
        const DirectoryTrieNode* node;
        std::map<std::string, std::size_t>::const_iterator next_child;
        std::string enclosing;
        std::size_t relative_begin;
        std::size_t relative_end;
    };
    std::string path;
    std::uint64_t next_number = 1;
    std::vector<Frame> stack;
    stack.push_back({&nodes_[0], nodes_[0].children.begin(), "", 0, 0});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next_child == frame.node->children.end()) {
            stack.pop_back();
            continue;
        }
        const auto& [component, index] = *frame.next_child++;
        const DirectoryTrieNode& child = nodes_[index];
        std::string enclosing = frame.enclosing;
        const std::size_t relative_begin = frame.relative_begin;
        const std::size_t relative_end = frame.relative_end;
        // A frame with no children left is done: dropping it now keeps the
        // stack as short as the number of unfinished ancestors.
        if (frame.next_child == frame.node->children.end()) stack.pop_back();
        path.resize(relative_end);
        if (relative_end > relative_begin) path += '/';
        path += component;
        const std::string_view full = std::string_view(path).substr(relative_begin);
        if (!qualifies(child, full.size())) {
            stack.push_back({&child, child.children.begin(), std::move(enclosing), relative_begin, path.size()});
            continue;
        }
        while (input_placeholders.occurs("$D", next_number)) ++next_number;
        std::string placeholder = "$D" + std::to_string(next_number++);
        directories.insert_or_assign(placeholder, enclosing + "/" + std::string(full));
        stack.push_back({&child, child.children.begin(), std::move(placeholder), path.size(), path.size()});
    }
}

}  // namespace zantibrel
