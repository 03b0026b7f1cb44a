// PathTree: adding paths, merging single-child chains and ordering children.

#include "core/tree_restructure/tree_trie.hpp"

namespace zantibrel {

// The root exists from the start with an empty name; it is never drawn itself.
PathTree::PathTree() : nodes_(1) {}

std::size_t PathTree::child_of(std::size_t node, std::string_view key) {
    const auto found = nodes_[node].child_by_key.find(key);
    if (found != nodes_[node].child_by_key.end()) return found->second;
    const std::size_t child = nodes_.size();
    // Appending may move the whole list, so the parent is looked up by index again below instead
    // of through a reference taken earlier.
    nodes_.push_back(TreeNode{std::string(key), "", "", {}, {}, false});
    nodes_[node].children.push_back(child);
    nodes_[node].child_by_key.emplace(std::string(key), child);
    return child;
}

void PathTree::insert_path(const std::vector<std::string_view>& components, std::string_view prefix,
                           std::string_view suffix) {
    if (components.empty()) return;
    std::size_t node = kRoot;
    for (const std::string_view component : components) node = child_of(node, component);
    // This reference is taken only after the loop, because child_of can move the nodes.
    TreeNode& leaf = nodes_[node];
    leaf.is_leaf = true;
    leaf.prefix = prefix;
    leaf.suffix = suffix;
}

// Taking each single child in turn from the top of a chain, rather than
// folding chains from the bottom up, gives the same names while appending
// only the short child names.
void PathTree::absorb_single_children(std::size_t node) {
    // The conditions are read afresh each round, since absorbing a child replaces the children.
    // For a/b/c.txt, "a" takes in "b" and becomes "a/b", then stops at the leaf "c.txt".
    while (!nodes_[node].is_leaf && nodes_[node].children.size() == 1) {
        TreeNode& child = nodes_[nodes_[node].children.front()];
        if (child.is_leaf) return;
        TreeNode& parent = nodes_[node];
        parent.name += '/';
        parent.name += child.name;
        // The absorbed node stays in the list, but no parent refers to it any more. Nothing is
        // appended here, so both references stay good.
        parent.children = std::move(child.children);
        parent.child_by_key = std::move(child.child_by_key);
    }
}

void PathTree::collapse_single_child() {
    // Starts below the root, which has no name to extend; merging into it would hide the top
    // directory from the drawing.
    std::vector<std::size_t> pending(nodes_[kRoot].children.rbegin(), nodes_[kRoot].children.rend());
    while (!pending.empty()) {
        const std::size_t node = pending.back();
        pending.pop_back();
        absorb_single_children(node);
        // Read after the merge, so the walk goes on from the end of the chain.
        const std::vector<std::size_t>& children = nodes_[node].children;
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

void PathTree::sort_node() {
    for (TreeNode& node : nodes_) {
        node.children.clear();
        // The map is already in key order, so two passes are enough: with leaves "a.txt" and
        // "b.txt" and a directory "src", the order is src, a.txt, b.txt.
        for (const bool leaves : {false, true}) {
            for (const auto& [key, child] : node.child_by_key) {
                if (nodes_[child].is_leaf == leaves) node.children.push_back(child);
            }
        }
    }
}

std::string PathTree::render_tree(TreeStyle style) const {
    struct Frame {
        std::size_t node;
        std::size_t next_child;
        std::size_t indent_before;  // the indent's length when this node's children end
    };
    std::string out;
    std::string indent;
    std::vector<Frame> frames{{kRoot, 0, 0}};
    while (!frames.empty()) {
        Frame& frame = frames.back();
        const std::vector<std::size_t>& children = nodes_[frame.node].children;
        if (frame.next_child == children.size()) {
            // Drops the piece this node added for its children, so its next sibling is drawn at
            // the old depth.
            indent.resize(frame.indent_before);
            frames.pop_back();
            continue;
        }
        const TreeNode& child = nodes_[children[frame.next_child]];
        const std::size_t child_id = children[frame.next_child];
        const bool is_last = ++frame.next_child == children.size();
        out += indent;
        // With the Ascii style, a/x and a/y give "`- a", then "   |- x" and "   `- y".
        out += tree_branch(style, is_last);
        if (!child.prefix.empty()) out += child.prefix + ' ';
        out += child.name;
        if (!child.suffix.empty()) out += ' ' + child.suffix;
        out += '\n';
        const std::size_t indent_before = indent.size();
        indent += tree_continuation(style, is_last);
        // This may move the frames, so `frame` must not be used after it.
        frames.push_back(Frame{child_id, 0, indent_before});
    }
    return out;
}

}  // namespace zantibrel
