// The decimal text of numbers in the result's JSON form.
#pragma once

#include <string>

#include "result/compression_output.hpp"

namespace zantibrel {

// Decimal text of numbers in the result's JSON form.

// The shortest digits that read back as the same value, laid out without an
// exponent when the first significant digit's power of ten E is in [-6, 12]
// ("0.5", "100.0", "0.000001") and as "d.ddde±E" otherwise ("1e+13",
// "1.5e-7"). Zero is "0.0" or "-0.0". Non-finite values have no JSON form:
// the caller writes null for them.
void append_shortest_float(std::string& out, float value);
void append_shortest_double(std::string& out, double value);

// Plain decimal digits: no sign, no leading zeros, "0" for zero.
void append_decimal(std::string& out, uint128 value);

}  // namespace zantibrel
