// Removing and finding the terminal escape sequences of a text.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel {

// Removes the control sequences (ESC "[" parameters, intermediates, a final
// byte) that carry colours, styles and cursor movement. Other escapes stay.
std::string strip_ansi_codes(std::string_view text);

// Removes control sequences and the two-byte escapes (ESC followed by one of
// "@".."Z", "-", "_"): what the text-tidying plugins clean from a slice.
std::string strip_escape_sequences(std::string_view text);
bool has_escape_sequence(std::string_view text);

}  // namespace zantibrel
