// Terminal transcripts read: commands classified by kind, the session split into one text per command.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plugins/shell_session_plugin/types.hpp"

namespace zantibrel {

// The kind of a typed command: leading assignments (LANG=C) skipped, the
// first word lower-cased and compared whole, so "/bin/ls" is Other.
ShellCommandKind classify_shell_command(std::string_view command);

// A terminal transcript cut into one segment per command, each beginning
// with its prompt line (lines before the first prompt form a segment of
// their own). On the way, runs of empty prompts are folded, progress lines
// of copy, download and archive tools are counted, listings lose their runs
// of blanks, Windows volume headers go and secret-looking values of
// environment listings are masked. Every segment is non-empty.
std::vector<std::string> parse_shell_session(std::string_view text);

}  // namespace zantibrel
