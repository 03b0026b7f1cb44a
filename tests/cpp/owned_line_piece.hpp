#pragma once

#include <string>

#include "base/utils/line_rules.hpp"

namespace zantibrel::testing {

// A line piece with its texts copied, so tests can keep and compare it.
struct OwnedLinePiece {
    std::string raw;
    std::string content;
    bool has_cr;
    bool has_lf;
    bool operator==(const OwnedLinePiece&) const = default;
};

inline OwnedLinePiece owned(const LinePiece& piece) {
    return {std::string(piece.raw), std::string(piece.content), piece.has_cr, piece.has_lf};
}

}  // namespace zantibrel::testing
