// The first word of a command line reduced to a tool name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zantibrel {

// Reduces the first word of a command line to a tool name: surrounding double
// quotes removed, only the last component of a Windows or POSIX path kept,
// ASCII letters lower-cased, and one ".exe", ".cmd", ".bat", ".com" or ".ps1"
// suffix removed. A path without a last name (a root, a drive, a network
// share, "." or "..") is kept whole.
std::string normalize_tool_name(std::string_view word);

// Whether the first word of a line (up to a space or tab) is short enough to
// name a program: no path longer than the system's path limit (4096 bytes)
// runs one, so a longer word (a line of escape codes, a dump) is never
// copied to be looked up.
bool may_name_a_program(std::string_view line);

// The normalised program name of a line's first word, when the word may name
// a program and the line splits into words.
std::optional<std::string> program_name_of(std::string_view line);

}  // namespace zantibrel
