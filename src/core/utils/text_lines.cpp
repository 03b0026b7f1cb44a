#include "core/utils/text_lines.hpp"

#include "core/utils/line_pieces.hpp"

namespace zantibrel {

std::vector<std::string_view> split_text_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for_each_line_piece(text, [&](const LinePiece& piece) {
        // A carriage return goes with a line feed only; the last line keeps
        // one that ends the text.
        lines.push_back(piece.has_lf ? piece.content : piece.raw);
    });
    return lines;
}

}  // namespace zantibrel
