#pragma once

#include <random>
#include <string>
#include <vector>

namespace zantibrel::testing {

// Up to `max_pieces` pieces drawn at random, for tests that compare a byte
// reader with the pattern it stands in for.
inline std::string random_text(std::mt19937& random, const std::vector<std::string>& pieces, std::size_t max_pieces) {
    std::string text;
    const std::size_t count = random() % (max_pieces + 1);
    for (std::size_t i = 0; i < count; ++i) text += pieces[random() % pieces.size()];
    return text;
}

}  // namespace zantibrel::testing
