// A byte count written in K, M, G or T.
#pragma once

#include <cstdint>
#include <string>

namespace zantibrel {

// A byte count in the largest of the units K, M, G, T that leaves a quotient
// of at least one (K for anything under a mebibyte, T at most): without
// decimals when the quotient is within 0.05 of a whole number, else with one
// decimal rounded half to even ("1.2K" for 1280, "2K" for 2090, "1024.0K"
// for 1048575). Counts under 1024 are their callers' to write.
std::string format_size_units(std::uint64_t bytes);

}  // namespace zantibrel
