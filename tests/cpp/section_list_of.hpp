// Section lists of given entries for tests, keys repeated as a caller may list them.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "result/section_entries.hpp"

namespace zantibrel::testing {

using Pairs = std::vector<std::pair<std::string, std::string>>;

inline SectionList list_of(const Pairs& pairs) {
    return SectionList::made(
        pairs.size(),
        [&](std::size_t i) {
            return std::pair{pairs[i].first.size(), pairs[i].second.size()};
        },
        [&](std::size_t i, char* key, char* value) {
            pairs[i].first.copy(key, pairs[i].first.size());
            pairs[i].second.copy(value, pairs[i].second.size());
        });
}

}  // namespace zantibrel::testing
