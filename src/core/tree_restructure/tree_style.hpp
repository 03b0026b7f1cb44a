// TreeStyle: how the lines of a path tree are drawn.
#pragma once

#include <cstdint>
#include <string_view>

namespace zantibrel {

// How the lines of a path tree are drawn.
enum class TreeStyle : std::uint8_t {
    BoxDrawing = 0,  // "├─ ", "└─ " and "│  "
    Ascii = 1,       // "|- ", "`- " and "|  "
    Indent = 2,      // two blanks for every level
};

// The glyph written before a node's name, and the piece its children's
// indentation grows by; both depend on whether the node is its parent's last
// child.
std::string_view tree_branch(TreeStyle style, bool is_last);
std::string_view tree_continuation(TreeStyle style, bool is_last);

}  // namespace zantibrel
