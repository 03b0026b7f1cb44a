// Writing whole lines to standard error, so that lines of different threads never interleave.
#pragma once

#include <string_view>

namespace zantibrel {

// Writes the text and a line feed to standard error in one call, so that
// lines of different threads never interleave.
void write_line_to_stderr(std::string_view text);

// The same, once per process for each distinct text: the fault of a file
// read again on every call is told once, not on every call.
void write_line_to_stderr_once(std::string_view text);

}  // namespace zantibrel
