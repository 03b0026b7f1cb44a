// Whether the processor runs the wide (AVX2) byte scans.

#include "base/utils/wide_byte_steps.hpp"

namespace zantibrel {

bool processor_takes_wide_byte_steps() {
#if defined(ZANTIBREL_WIDE_BYTE_STEPS)
    static const bool wide = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return wide;
#else
    return false;
#endif
}

}  // namespace zantibrel
