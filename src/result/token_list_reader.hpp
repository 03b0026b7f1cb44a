// How a large token list is cut to be read on all cores.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "base/json/json_cursor.hpp"
#include "result/token.hpp"

namespace zantibrel {

// How a large token list is read on all cores: in a result text of at least
// `on_all_cores_from` bytes, the list is cut into pieces of about
// `piece_bytes`, each read on its own core. One core alone spent about a
// third of a large decompress reading the list.
struct TokenListCut {
    std::size_t on_all_cores_from = std::size_t{1} << 20;
    std::size_t piece_bytes = std::size_t{1} << 18;
};

// The cut for the worker pool of the calling thread: with one worker, no
// list is cut, as the pieces would be read one after another anyway and
// finding where they start cost a one-core decompress of generated text
// about a fourteenth of its time.
TokenListCut token_list_cut_for_this_pool();

// The token list at the cursor, read into `runs` (empty before) as runs of
// tokens in order: one run for a list read in one pass, one for each piece
// of a list read on all cores (see TokenRuns). However it is cut, the tokens
// are those one reader going through the list in order reads, and a fault
// gives that reader's message at that reader's place. A list read on all
// cores calls `beside(list_end)` on another core, with the place just after
// the ']' where its last piece's reading ended, while its other pieces are
// read; where that is not the list's end, what `beside` read is not taken.
bool read_token_list(JsonCursor& cursor, std::vector<std::vector<Token>>& runs, const TokenListCut& cut,
                     const std::function<void(std::size_t)>& beside);

}  // namespace zantibrel
