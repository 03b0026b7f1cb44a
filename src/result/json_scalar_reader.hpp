// Typed reads of single JSON values, each failing with the reader's own message on another shape.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "result/compression_output.hpp"
#include "base/json/json_cursor.hpp"

namespace zantibrel {

// Typed reads of single JSON values. Each one fails with the reader's own
// message when the value has another shape.

bool read_string_value(JsonCursor& cursor, std::string& out);
// A JSON integer from 0 to 2^64 - 1.
bool read_unsigned64(JsonCursor& cursor, std::uint64_t& out);
// Any JSON number, rounded to the nearest 32-bit float.
bool read_float32(JsonCursor& cursor, float& out);
// Plain decimal digits only, up to 2^128 - 1.
bool read_unsigned128(JsonCursor& cursor, uint128& out);
// The null that stands for a payload-free value.
bool read_unit(JsonCursor& cursor);

// Reads the value at the cursor only to name it in an
// "invalid type: {found}, expected {expected}" failure.
bool fail_invalid_type(JsonCursor& cursor, std::string_view expected);

}  // namespace zantibrel
