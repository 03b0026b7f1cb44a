// Taking ids from the calling thread's block for one manager and placeholder kind.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace zantibrel {

// Kinds that hand out ids from per-thread blocks.
inline constexpr std::size_t kBlockKinds = 3;
inline constexpr std::uint64_t kIdBlockSize = 100;

// The next id of the calling thread's block for one manager (named by its
// process-wide serial number, never reused) and one kind; a new block of 100
// is reserved from `counter` when the thread has none left.
std::uint64_t take_block_id(std::uint64_t manager_serial, std::size_t kind, std::atomic<std::uint64_t>& counter);

}  // namespace zantibrel
