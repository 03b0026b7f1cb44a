// TextSpan: where a match stands in the searched text, in bytes.
#pragma once

#include <cstddef>

namespace zantibrel {

// Where a match stands in the searched text, in bytes.
struct TextSpan {
    std::size_t begin = 0;
    std::size_t end = 0;

    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

}  // namespace zantibrel
