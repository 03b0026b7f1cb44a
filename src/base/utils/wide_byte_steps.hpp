// The wide (AVX2) byte scans beside the plain ones, and whether the processor takes them.
#pragma once

// Where the compiler can write functions for processors with AVX2 beside
// the rest, ZANTIBREL_WIDE_BYTE_STEPS is defined and the byte scans offer
// steps of thirty-two bytes, taken where the processor running has AVX2.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZANTIBREL_WIDE_BYTE_STEPS 1
#endif

namespace zantibrel {

// Whether the processor running has AVX2: asked of it once per process.
bool processor_takes_wide_byte_steps();

}  // namespace zantibrel
