// Removing and finding the terminal escape sequences of a text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zantibrel {

// Removes the control sequences (ESC "[" parameters, intermediates, a final
// byte) that carry colours, styles and cursor movement, and the control
// strings (below), which a terminal shows nowhere: a window title, a
// runner's time stamp. Other escapes stay.
std::string strip_ansi_codes(std::string_view text);

// Removes what strip_ansi_codes removes and the two-byte escapes (ESC
// followed by one of "@".."Z", "-", except the openers of a control string):
// what the text-tidying plugins clean from a slice.
std::string strip_escape_sequences(std::string_view text);
bool has_escape_sequence(std::string_view text);
// The length of the sequence that the escape byte at `at` opens: a control
// sequence, a control string or a two-byte escape; 0 where it opens none.
std::size_t escape_sequence_length(std::string_view text, std::size_t at);
// The length of the control string that the escape byte at `at` opens, its
// end included: an operating-system command (escape "]", such as a window
// title), or a device control, start-of-string, privacy or application
// string (escape "P", "X", "^", "_", such as Buildkite's time stamp), each
// ended by a bell or a string terminator (escape and backslash) on its
// line. 0 where none opens, or where the text, its line or another escape
// ends it first: what follows is then no longer the string's, and the
// escape stays with it.
std::size_t control_string_length(std::string_view text, std::size_t at);

}  // namespace zantibrel
