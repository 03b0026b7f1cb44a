#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/dictionary_manager/dictionary_manager.hpp"
#include "base/utils/transparent_string_hash.hpp"
#include "result/token.hpp"

namespace zantibrel {

// A chunk's placeholders under their names in the call's manager.
using ChunkPlaceholderNames = std::unordered_map<std::string, std::string, TransparentStringHash, std::equal_to<>>;

// Each chunk of the parallel road interns into a manager of its own, so its
// placeholders, and whatever a plugin decides from their length, do not
// depend on which worker ran first. Here the chunk's entries take their
// places in the call's manager: one text keeps one entry however many
// chunks hold it, and placeholders inside an entry's text are renamed
// before the text is compared. Chunks may do this at once, in any order:
// the call's ids are numbered again by first appearance once the result is
// joined, and nothing is decided from them before.
ChunkPlaceholderNames adopt_chunk_entries(DictionaryManager& call, const DictionaryManager& chunk);

// Renames the chunk's placeholders in its tokens.
void rename_chunk_placeholders(std::vector<Token>& tokens, const ChunkPlaceholderNames& names);

}  // namespace zantibrel
