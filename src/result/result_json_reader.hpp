// Reading a result's JSON form back into its records, strictly.
#pragma once

#include <string_view>

#include "result/compression_output.hpp"
#include "base/utils/result.hpp"
#include "base/json/json_cursor.hpp"
#include "result/token_list_reader.hpp"

namespace zantibrel {

// Reads the JSON form of a result back into the records. Strict: the first
// fault stops the read with one message (see JsonReadError::display). Only
// white space may follow the value; containers that map to records nest at
// most 127 deep; keys that are not fields are skipped at any depth. The
// token list is cut as token_list_cut_for_this_pool() says.
Result<CompressionOutput, JsonReadError> read_compression_output(std::string_view json);
// The same, with the token list cut as `cut` says (tests cut small texts).
Result<CompressionOutput, JsonReadError> read_compression_output(std::string_view json, const TokenListCut& cut);
// The same read, with the token list left in the runs it was read in.
Result<RunCompressionOutput, JsonReadError> read_compression_output_runs(std::string_view json);
Result<RunCompressionOutput, JsonReadError> read_compression_output_runs(std::string_view json,
                                                                         const TokenListCut& cut);

}  // namespace zantibrel
