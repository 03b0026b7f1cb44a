// What a block step of the Rust and Go compaction gives back.
#pragma once

#include <cstddef>
#include <string>

namespace zantibrel {

// What a block step of the Rust and Go compaction made of the lines from its
// start: its text, and how many lines it consumed (0: the block is dropped
// and its first line taken as a plain line).
struct RustGoBlockResult {
    std::string text;
    std::size_t consumed = 0;
};

}  // namespace zantibrel
