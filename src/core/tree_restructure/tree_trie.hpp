// PathTree: the nodes of one path tree in one list, built, walked and released without recursion.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/tree_restructure/tree_style.hpp"

namespace zantibrel {

// One directory or file of a path tree. A node can be a leaf (some line ends
// at it) and have children at the same time.
struct TreeNode {
    std::string name;
    std::string prefix;
    std::string suffix;
    // Child node ids in visiting order, and the same ids by the path piece
    // under which each child was inserted (its key, which stays when the
    // child's name grows by collapsing).
    std::vector<std::size_t> children;
    std::map<std::string, std::size_t, std::less<>> child_by_key;
    bool is_leaf = false;
};

// The nodes of one path tree, the root first. Nodes live in one list and
// refer to each other by index, so a tree of any depth is built, walked and
// released without recursion.
class PathTree {
public:
    static constexpr std::size_t kRoot = 0;

    PathTree();

    // Adds one path below the root; the last component becomes a leaf that
    // takes this prefix and suffix (a later line naming the same path wins).
    void insert_path(const std::vector<std::string_view>& components, std::string_view prefix, std::string_view suffix);
    // Merges every chain of directories that are no leaf and have a single
    // child directory into one node named "a/b/c".
    void collapse_single_child();
    // Orders the children of every node: directories that end no line first,
    // then the leaves, each group by key in byte order.
    void sort_node();
    // The tree below the root, one line per node.
    std::string render_tree(TreeStyle style) const;

private:
    std::size_t child_of(std::size_t node, std::string_view key);
    void absorb_single_children(std::size_t node);

    std::vector<TreeNode> nodes_;
};

}  // namespace zantibrel
