// read_token: one token of the result's list at the cursor.
#pragma once

#include "base/json/json_cursor.hpp"
#include "result/token.hpp"

namespace zantibrel {

// One token of the result's list, in any form the reader accepts, at the
// cursor; recursive for Repeat tokens.
bool read_token(JsonCursor& cursor, Token& out);

}  // namespace zantibrel
