// The entries of the dictionary sections whose keys the dictionary manager numbers, apart from their sections.
#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "result/dictionary.hpp"

namespace zantibrel {

// The sections whose keys the dictionary manager numbers, in this order.
inline std::array<StringMap*, 5> numbered_sections(Dictionary& dictionary) {
    return {&dictionary.paths, &dictionary.packages, &dictionary.macros, &dictionary.directories, &dictionary.flags};
}

// The numbered sections' entries in the order of numbered_sections, each
// section's in its own, not yet indexed: a large result's entries are
// renamed before any is looked up, and an index made first would only be
// held beside them and made again.
using SectionEntries = std::array<std::vector<StringMap::Entry>, 5>;

// The numbered sections of `dictionary` made from `entries`, each indexed.
inline void fill_numbered_sections(Dictionary& dictionary, SectionEntries entries) {
    const auto sections = numbered_sections(dictionary);
    for (std::size_t s = 0; s < sections.size(); ++s) *sections[s] = StringMap(std::move(entries[s]));
}

}  // namespace zantibrel
