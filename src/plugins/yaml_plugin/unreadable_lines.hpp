#pragma once

#include <string_view>

namespace zantibrel {

// Whether the text is surely refused by a YAML reader, so that the reader
// need not be asked: within its first node, before any line that could open
// a quoted or block scalar, a flow collection or another document, a line of
// plain text holds a value indicator where none may stand. That is a second
// value on a line of a mapping ("cvs update: Updating: src"), an alias to an
// anchor the text never set, or a key after plain text that opened the text
// or stood at the mapping's column where a key goes (a key is never written
// over several lines). False where that is not certain.
bool has_line_no_yaml_reader_accepts(std::string_view text);

}  // namespace zantibrel
