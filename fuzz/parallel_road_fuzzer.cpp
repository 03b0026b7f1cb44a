// Compresses arbitrary text on the parallel road, which the module takes only
// from 1 MiB on (far beyond the fuzzer's input lengths): the threshold is
// lowered so that every non-empty input takes it, and the chunks' least size
// with it, so that an input is cut into several chunks as a large one is:
// the chunk workers, the line repeat cache across chunks, the adoption of
// each chunk's entries, the renumbering and the joining of their slices.

#include "compress_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const zantibrel::PipelineConfig config = [] {
        zantibrel::PipelineConfig tiny = zantibrel::PipelineConfig::defaults();
        tiny.parallel_threshold = 1;
        tiny.min_chunk_bytes = 1;
        return tiny;
    }();
    zantibrel::fuzz::check_compress_round_trip(data, size, config);
    return 0;
}
