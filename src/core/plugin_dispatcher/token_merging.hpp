// Merging runs of consecutive Text tokens, and a token list's estimated output size.
#pragma once

#include <cstdint>
#include <vector>

#include "result/run_tokens.hpp"
#include "result/token.hpp"

namespace zantibrel {

// Every run of consecutive Text tokens becomes one Text token; an empty Text
// between tokens of other kinds stays.
std::vector<Token> merge_adjacent_text_tokens(std::vector<Token> tokens);

// As merge_adjacent_text_tokens, but runs whose texts are all empty vanish.
// Tuned for the chunk workers: each run's text is gathered in one string
// sized for it.
std::vector<Token> batch_text_tokens(std::vector<Token> tokens);

// A rough byte size of the output, for the metrics only.
std::uint64_t estimate_output_size(const std::vector<Token>& tokens);
std::uint64_t estimate_output_size(const RunTokens& tokens);

}  // namespace zantibrel
