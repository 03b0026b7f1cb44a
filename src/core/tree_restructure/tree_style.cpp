// The glyphs of each tree style.

#include "core/tree_restructure/tree_style.hpp"

namespace zantibrel {

// In the two line-drawing styles this glyph is as wide as the continuation, three columns, so a
// child's glyph starts under its parent's name.
std::string_view tree_branch(TreeStyle style, bool is_last) {
    switch (style) {
        case TreeStyle::BoxDrawing:
            return is_last ? "\u2514\u2500 " : "\u251C\u2500 ";
        case TreeStyle::Ascii:
            return is_last ? "`- " : "|- ";
        case TreeStyle::Indent:
            break;
    }
    return "  ";
}

std::string_view tree_continuation(TreeStyle style, bool is_last) {
    switch (style) {
        case TreeStyle::BoxDrawing:
            // Below a last child no sibling follows, so no vertical line is drawn.
            return is_last ? "   " : "\u2502  ";
        case TreeStyle::Ascii:
            return is_last ? "   " : "|  ";
        case TreeStyle::Indent:
            break;
    }
    return "  ";
}

}  // namespace zantibrel
