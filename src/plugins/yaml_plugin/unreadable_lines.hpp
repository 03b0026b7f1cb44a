// The quick test that a YAML reader would refuse a text, line by line, before the reader is asked.
#pragma once

#include <string_view>

namespace zantibrel {

// Whether the text is surely refused by a YAML reader, so that the reader
// need not be asked: within its first node, before any line that could open
// a quoted scalar over lines, a flow collection or another document (a
// quoted value closed on its line reads as plain, and a block scalar's lines
// are passed over), a line of plain text holds a value indicator where none
// may stand, or a block scalar's header has text after it. That is a second
// value on a line of a mapping ("cvs update: Updating: src"), an alias to an
// anchor the text never set, or a key after plain text that opened the text
// or stood at the mapping's column where a key goes (a key is never written
// over several lines). False where that is not certain.
bool has_line_no_yaml_reader_accepts(std::string_view text);

}  // namespace zantibrel
