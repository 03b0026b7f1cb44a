// The escaped body of a JSON string literal: its measure and its writer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zantibrel {

// The body of a JSON string literal, the text between its quotes: quote and
// backslash escaped, control characters as \b \t \n \f \r or \u00xx
// (lowercase hex), every other byte as itself. Each byte is escaped on its
// own, so bodies written one after another read as their joined text.
// The file's name sorts right after the writer's, so the linker lays this
// code beside the writer's and a first call faults in fewer code pages.

// The byte size of the escaped body, and whether the text is all ASCII
// (every escape is).
struct EscapedSize {
    std::size_t size = 0;
    bool ascii = true;
};
EscapedSize measure_escaped_json_string(std::string_view text);

// Writes the escaped body at `out`, which has room for exactly its measured
// size (bytes past that room are not touched), and returns the end of it.
char* write_escaped_json_string(std::string_view text, char* out);

void append_escaped_json_string(std::string& out, std::string_view text);

}  // namespace zantibrel
