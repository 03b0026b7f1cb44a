// The directory trie: counting paths through each directory and choosing those worth a placeholder.

#include "core/dictionary_manager/directory_trie.hpp"

#include <algorithm>
#include <string>

#include "base/utils/thread_stop_check.hpp"

namespace zantibrel {

namespace {

// A directory is worth a placeholder when its path is long enough to pay for
// it and many paths run through it: at least two busy subdirectories, or, for
// a leaf, many paths of its own.
constexpr std::size_t kMinDirectoryBytes = 16;
constexpr std::uint64_t kBusyCount = 10;

// The byte's rank when paths are ordered component by component: a
// separator ends a component, so it ranks below every other byte.
int component_rank(char c) { return c == '/' ? -1 : static_cast<unsigned char>(c); }

// Orders paths as their component lists: by the first differing component,
// a list before the longer ones it begins.
bool components_before(std::string_view a, std::string_view b) {
    const auto [in_a, in_b] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (in_b == b.end()) return false;
    if (in_a == a.end()) return true;
    return component_rank(*in_a) < component_rank(*in_b);
}

// The components of `path` one by one (empty ones included).
class Components {
public:
    explicit Components(std::string_view path) : rest_(path) {}

    bool next(std::string_view& component) {
        if (done_) return false;
        const auto slash = rest_.find('/');
        component = rest_.substr(0, slash);
        if (slash == std::string_view::npos) {
            done_ = true;
        } else {
            rest_.remove_prefix(slash + 1);
        }
        return true;
    }

private:
    std::string_view rest_;
    bool done_ = false;
};

// How many whole components two paths begin with alike.
std::size_t shared_components(std::string_view a, std::string_view b) {
    const std::size_t differ =
        static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    const auto ends_component = [differ](std::string_view path) {
        return differ == path.size() || path[differ] == '/';
    };
    const auto before =
        static_cast<std::size_t>(std::count(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(differ), '/'));
    return before + (ends_component(a) && ends_component(b) ? 1 : 0);
}

}  // namespace

DirectoryTrie::DirectoryTrie(std::vector<std::string_view> paths) : nodes_(1) {
    // Ordering a long list is long work of its own, so each comparison
    // counts as a step.
    std::sort(paths.begin(), paths.end(), [](std::string_view a, std::string_view b) {
        stop_if_asked_now_and_then();
        return components_before(a, b);
    });
    // The nodes on the current path, root first, as indices into nodes_.
    // Paths that share a directory stand together in this order, so a node
    // is complete once a path outside it comes; a complete node that is not
    // busy goes, and with it everything below it (stored after it).
    std::vector<std::size_t> open{0};
    const auto close_deepest = [&] {
        const std::size_t index = open.back();
        open.pop_back();
        if (nodes_[index].count > kBusyCount) {
            ++nodes_[open.back()].busy_children;
        } else {
            nodes_.resize(index);
        }
    };
    for (std::size_t i = 0; i < paths.size(); ++i) {
        stop_if_asked_now_and_then();
        const std::string_view path = paths[i];
        // A node is busy only when the path that opens it and the next
        // kBusyCount paths in this order all pass through it: deeper nodes
        // would go as soon as they closed, so they are never opened (a path
        // of a million slashes would open a million of them at once).
        const std::size_t deepest_busy =
            i + kBusyCount < paths.size() ? shared_components(path, paths[i + kBusyCount]) : 0;
        Components components(path);
        std::string_view component;
        std::size_t depth = 1;
        // Whether `component` told this path from the open ones; it then
        // starts the new branch.
        bool pending = false;
        while (depth < open.size() && components.next(component)) {
            if (nodes_[open[depth]].component != component) {
                pending = true;
                break;
            }
            ++depth;
        }
        while (open.size() > depth) close_deepest();
        while (pending || components.next(component)) {
            pending = false;
            nodes_[open.back()].has_children = true;
            if (open.size() > deepest_busy) break;
            open.push_back(nodes_.size());
            nodes_.push_back({open.size() - 1, component, 0, false, 0});
        }
        for (const std::size_t index : open) ++nodes_[index].count;
    }
    while (open.size() > 1) close_deepest();
}

bool DirectoryTrie::qualifies(const DirectoryTrieNode& node, std::size_t full_bytes) {
    if (full_bytes < kMinDirectoryBytes) return false;
    if (!node.has_children) return node.count > kBusyCount;
    return node.busy_children >= 2;
}

void DirectoryTrie::assign_directory_tokens(StringMap& directories, const InputPlaceholders& input_placeholders) const {
    // `path` holds the relative path of the node being visited from
    // `relative_begin` on; the frame of each node on the current path
    // records where its own relative path sits and its enclosing placeholder.
    struct Frame {
        std::string enclosing;
        std::size_t relative_begin;
        std::size_t relative_end;
    };
    std::string path;
    std::uint64_t next_number = 1;
    std::vector<Frame> frames{{"", 0, 0}};
    for (std::size_t index = 1; index < nodes_.size(); ++index) {
        const DirectoryTrieNode& node = nodes_[index];
        frames.resize(node.depth);
        const Frame& parent = frames.back();
        path.resize(parent.relative_end);
        if (parent.relative_end > parent.relative_begin) path += '/';
        path += node.component;
        const std::string_view full = std::string_view(path).substr(parent.relative_begin);
        if (!qualifies(node, full.size())) {
            frames.push_back({parent.enclosing, parent.relative_begin, path.size()});
            continue;
        }
        while (input_placeholders.occurs("$D", next_number)) ++next_number;
        std::string placeholder = "$D" + std::to_string(next_number++);
        directories.insert_or_assign(placeholder, parent.enclosing + "/" + std::string(full));
        frames.push_back({std::move(placeholder), path.size(), path.size()});
    }
}

}  // namespace zantibrel
