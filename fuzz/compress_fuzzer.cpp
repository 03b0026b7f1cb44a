// Compresses arbitrary text on the road the module takes for it (inputs this
// small take the sequential one) and checks the result's round trip.

#include "compress_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zantibrel::fuzz::check_compress_round_trip(data, size, zantibrel::PipelineConfig::defaults());
    return 0;
}
