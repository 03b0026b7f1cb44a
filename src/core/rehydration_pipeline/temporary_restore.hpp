#pragma once

#include <string>

#include "compression_output.hpp"
#include "core/utils/coded_error.hpp"
#include "core/utils/result.hpp"

namespace zantibrel {

// temporary: replaced by the rehydration pipeline.
// Walks the tokens without plugins: Text as it is, DictRef and a Diff's base
// through an exact dictionary lookup (the token itself when it has no entry),
// Repeat count times, Marker as its value. Fails rather than build more than
// 1 GiB of text.
Result<std::string, CodedError> restore_text(const CompressionOutput& output);

}  // namespace zantibrel
