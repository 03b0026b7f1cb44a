// Restructuring path lines as a tree: the paths found, split and drawn.

#include "core/tree_restructure/tree_restructure.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/tree_restructure/tree_trie.hpp"
#include "base/utils/path_separator.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

// The prefix and suffix are views into the line they were read from, so an entry is good only
// while the text is; the tree copies what it keeps.
struct TreePathEntry {
    std::vector<std::string_view> components;
    std::string_view prefix;
    std::string_view suffix;
};

// A file name with an extension standing alone between blanks.
const Regex& fallback_path_pattern() {
    // The surrounding blanks are matched outside group 1, so they never become part of the path.
    // "see src/a.cpp now" yields "src/a.cpp", while "src/a.cpp:12" yields nothing because a colon
    // follows the extension.
    static const Regex pattern("(?:^|" + std::string(re::kSpace) +
                               ")([a-zA-Z0-9_./\\\\-]+\\.[a-zA-Z0-9]+)(?:" + std::string(re::kSpace) + "|$)");
    return pattern;
}

std::optional<TreePathEntry> read_path_line(std::string_view line, const Regex& pattern) {
    const std::optional<RegexMatch> match = pattern.find(line);
    // A pattern without a capture group, or whose group 1 took no part in the match, counts as no
    // path, and the line is dropped.
    if (!match || match->groups.size() < 2 || !match->groups[1]) return std::nullopt;
    const std::string_view path = *match->groups[1];
    // Group 1 is a view into the line, so the pointer difference is its offset. In "M src/a.cpp
    // ok" the path starts at 2, which leaves "M" as prefix and "ok" as suffix.
    const auto start = static_cast<std::size_t>(path.data() - line.data());
    std::vector<std::string_view> components = path_pieces(path);
    if (components.empty()) return std::nullopt;
    return TreePathEntry{std::move(components), trim_unicode_space(line.substr(0, start)),
                         trim_unicode_space(line.substr(start + path.size()))};
}

std::size_t common_depth(const std::vector<TreePathEntry>& entries) {
    if (entries.empty()) return 0;
    const std::vector<std::string_view>& first = entries.front().components;
    std::size_t depth = first.size();
    for (const TreePathEntry& entry : entries) {
        // Comparing with the first entry is enough, since what all share with it they share with
        // each other. a/b/c.txt and a/b/d.txt give 2; a lone path counts in full, file name
        // included.
        const auto [mismatch, unused] =
            std::mismatch(first.begin(), first.end(), entry.components.begin(), entry.components.end());
        depth = std::min(depth, static_cast<std::size_t>(mismatch - first.begin()));
    }
    return depth;
}

}  // namespace

std::string restructure_as_tree(std::string_view text, const TreeRestructureOptions& options) {
    // A pattern that does not compile gives way to the fallback silently.
    const std::optional<Regex> own_pattern = Regex::try_compile(options.pattern);
    return restructure_as_tree(text, own_pattern ? *own_pattern : fallback_path_pattern(), options);
}

std::string restructure_as_tree(std::string_view text, const Regex& pattern, const TreeRestructureOptions& options) {
    std::vector<TreePathEntry> entries;
    for (const std::string_view line : split_lines_crlf_or_lf(text)) {
        if (auto entry = read_path_line(line, pattern)) entries.push_back(std::move(*entry));
    }
    if (entries.size() < options.min_lines || common_depth(entries) < options.min_common_depth) {
        return std::string(text);
    }
    PathTree tree;
    // All paths go in before the merge: a merged node holds its grandchildren under their own
    // keys, so a later insert could not find the absorbed level.
    for (const TreePathEntry& entry : entries) tree.insert_path(entry.components, entry.prefix, entry.suffix);
    if (options.collapse) tree.collapse_single_child();
    if (options.sort) tree.sort_node();
    return tree.render_tree(options.style);
}

}  // namespace zantibrel
