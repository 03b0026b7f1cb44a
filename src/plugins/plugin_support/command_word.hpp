// The first word of a line and the command a shell would run for it.
#pragma once

#include <string_view>

namespace zantibrel {

// The text up to the first blank or tab, after the indentation.
std::string_view first_word(std::string_view text);

// The word a shell would run for one line: its first word after the
// indentation and a bare "$ ", "# " or "> " prompt; empty for a blank line.
std::string_view command_word(std::string_view line);

// The command word without its directory ("/usr/bin/protoc" gives "protoc").
std::string_view command_name(std::string_view line);

}  // namespace zantibrel
