// The location line a Rust compiler writes under a diagnostic's head, behind an arrow.
#pragma once

#include <string_view>

#include "base/utils/unicode_space.hpp"

namespace zantibrel {

// Whether the line is the place of the diagnostic above it, written behind an
// arrow ("  --> src/lib.rs:6:9"): the mark of a Rust compiler's diagnostic,
// whose head opens its line with the level alone ("warning: …").
inline bool is_arrow_location_line(std::string_view line) { return trim_start_unicode_space(line).starts_with("--> "); }

}  // namespace zantibrel
