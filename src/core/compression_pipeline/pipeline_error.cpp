// The codes of the pipeline's errors.

#include "core/compression_pipeline/pipeline_error.hpp"

#include <array>

#include "base/utils/coded_error.hpp"

namespace zantibrel {

std::string_view PipelineError::code() const {
    // Listed in the order of Kind's enumerators, since the kind's number is the index: Dedup is 5
    // and gives E_PIPELINE_DEDUP. A new kind needs its code at the same place.
    static constexpr std::array<std::string_view, 8> kCodes = {
        "E_PIPELINE_STREAM",     "E_PIPELINE_SLICER", "E_PIPELINE_ANALYZER", "E_PIPELINE_DISPATCHER",
        "E_PIPELINE_DICTIONARY", "E_PIPELINE_DEDUP",  "E_PIPELINE_IO",       "E_PIPELINE_CUSTOM",
    };
    return kCodes[static_cast<std::size_t>(kind_)];
}

// The code is looked up at each call, as the error stores only its kind and detail.
std::string PipelineError::display() const { return CodedError{code(), detail_}.display(); }

}  // namespace zantibrel
