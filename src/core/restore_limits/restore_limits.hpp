// The bounds every restore keeps, and the growth rule that keeps a restored text within them.
#pragma once

#include <cstddef>
#include <string>

namespace zantibrel {

// No expansion and no restore ever builds a text larger than this: values
// that name their own placeholders would otherwise multiply a small input on
// every pass until memory runs out.
inline constexpr std::size_t kMaxRestoredBytes = std::size_t{1} << 30;

// All the bytes one decompress call may build, intermediate texts included:
// a bounded result alone does not bound the work when a thousand references
// each rebuild a large text that is then dropped or patched.
inline constexpr std::size_t kMaxRestoreWorkBytes = 4 * kMaxRestoredBytes;

// Grows `out`'s capacity to hold `extra` more bytes, at least doubling it so
// that many small appends stay linear, but never past `max_bytes`.
void reserve_growth(std::string& out, std::size_t extra, std::size_t max_bytes);

}  // namespace zantibrel
