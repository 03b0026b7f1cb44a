// Reads arbitrary bytes as a result and restores whatever reads, as the
// module's decompress does. Errors are fine; crashes, sanitizer reports and
// hangs are not, and text restored from valid UTF-8 must be valid UTF-8
// (the module hands it to Python as a str).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/rehydration_pipeline/rehydration_pipeline.hpp"
#include "base/utils/utf8.hpp"
#include "fuzz_check.hpp"
#include "plugins/registry.hpp"
#include "result/result_json_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zantibrel;
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    const auto read = read_compression_output(json);
    if (!read) return 0;
    const RehydrationPipeline rehydration(read.value().dictionary, builtin_plugins());
    const auto restored = rehydration.rehydrate(read.value());
    if (restored && is_valid_utf8(json)) {
        FUZZ_CHECK(is_valid_utf8(restored.value()), "valid input restored to invalid UTF-8");
    }
    return 0;
}
