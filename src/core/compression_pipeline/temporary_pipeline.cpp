/*
 * Wraps the input unchanged in a single text token and reports its byte count and the time that
 * took.
 */
#include "core/compression_pipeline/temporary_pipeline.hpp"

#include <chrono>
#include <string>

namespace zantibrel {

// temporary: replaced by the compression pipeline.
Result<CompressionOutput, CodedError> run_compression(std::string_view text) {
    const auto start = std::chrono::steady_clock::now();
    CompressionOutput output;
    if (!text.empty()) output.tokens.push_back(Token::text(std::string(text)));
    output.metadata.original_size = text.size();
    // The steady clock never runs backwards, so the cast to unsigned below gets no negative count;
    // 0.9 ms is cut to 0.
    const auto elapsed = std::chrono::steady_clock::now() - start;
    output.metadata.processing_time_ms =
        static_cast<uint128>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    return output;
}

}  // namespace zantibrel
