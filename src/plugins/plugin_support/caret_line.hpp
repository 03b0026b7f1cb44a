// Whether a text holds a caret line ("^", "^~~~"), the mark a tool sets under the place it reports.
#pragma once

#include <string_view>

namespace zantibrel {

// Whether some line of the text opens, past its blanks, with a caret ("^",
// "^~~~", "^--- error here"): the mark a tool's report sets under a line it
// quotes. Text holding one is that report, not the quoted format's own text.
bool holds_caret_line(std::string_view text);

}  // namespace zantibrel
