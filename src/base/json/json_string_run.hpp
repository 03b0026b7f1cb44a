#pragma once

#include <cstddef>
#include <string_view>

namespace zantibrel {

// The end of the run of bytes from `pos` on that stand for themselves inside
// a JSON string: all but the quote, the backslash and control characters.
// Eight bytes are checked at a time where the byte order allows.
std::size_t plain_string_run_end(std::string_view text, std::size_t pos);

}  // namespace zantibrel
