// Where each line piece of a text ends.

#include "base/utils/line_pieces.hpp"

namespace zantibrel {

std::vector<std::size_t> line_piece_ends(std::string_view text) {
    std::vector<std::size_t> ends;
    for (std::size_t start = 0; start < text.size(); start = ends.back()) {
        ends.push_back(start + line_piece_at(text, start).raw.size());
    }
    return ends;
}

}  // namespace zantibrel
