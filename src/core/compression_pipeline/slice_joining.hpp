// Appending a slice's or a chunk's tokens to a run's token list.
#pragma once

#include <vector>

#include "result/run_tokens.hpp"
#include "result/token.hpp"

namespace zantibrel {

// Appends the tokens of one slice (or of one chunk) to a run's token list.
// Slices carry no line ending of their own, and blank lines make no slice, so
// without a line break between them two consecutive lines would glue into
// one and could never be restored. The break is added only where the text
// before does not already end a line and the appended tokens hold any text.
void append_slice_tokens(std::vector<Token>& tokens, std::vector<Token> slice_tokens);

// Appends a slice of one token, as append_slice_tokens would.
void append_slice_token(std::vector<Token>& tokens, Token token);

// The chunks' tokens in chunk order, with the breaks append_slice_tokens
// would add appending them one after another to an empty list: one list
// read by position, each chunk's tokens staying where they are.
RunTokens join_chunk_tokens(std::vector<std::vector<Token>> chunks);

}  // namespace zantibrel
