#pragma once

#include <string_view>

#include "compression_output.hpp"
#include "core/utils/coded_error.hpp"
#include "core/utils/result.hpp"

namespace zantibrel {

// temporary: replaced by the compression pipeline.
// The whole text as one Text token (no token for empty text), with the input
// size and the elapsed time filled in.
Result<CompressionOutput, CodedError> run_compression(std::string_view text);

}  // namespace zantibrel
