// How the lines of a YAML document look, told by byte tests before any reader is asked.
#pragma once

#include <cstddef>
#include <string_view>

namespace zantibrel {

// A blank inside a YAML line: a space or a tab.
constexpr bool is_yaml_inline_blank(char c) { return c == ' ' || c == '\t'; }

// The spaces a YAML line is indented by (YAML indents with spaces only).
std::size_t yaml_indentation(std::string_view line);

// Whether the line, past its indentation and the properties that name its
// node ("&base", "!!map"), opens a node of a block collection: a key (a
// plain name, blanks and all, or a quoted one or an alias, then ":" and a blank or
// the line's end; a plain name holds no colon), a sequence item ("-"), a
// complex key ("?") or its value (":"), each then a blank or the line's
// end; or is properties alone, which name the node on the next line.
bool opens_yaml_node(std::string_view line);

// Whether the line opens a node by a plain key whose name holds blanks ("my
// key: 1"), which a line of prose opens as well ("Build failed: see below").
bool opens_yaml_node_by_a_key_holding_blanks(std::string_view line);

// Whether the line goes on with a value a line before it holds, where one
// is open: it is deeper than the margin and neither opens a node nor is a
// comment.
bool goes_on_with_a_yaml_value(std::string_view line);

// Whether the line opens a node that goes on with an entry a line before it
// opened: a node deeper than the margin, or a complex key's value (":").
bool goes_on_with_a_yaml_entry(std::string_view line);

// Whether the line may stand at the margin of a YAML document: it opens a
// node or a flow collection, or is a comment, a document's start or end
// line or a directive.
bool may_stand_at_yaml_margin(std::string_view line);

// Whether the line holds more than blanks and a comment: a line a YAML
// reader reads something of.
bool holds_yaml_content(std::string_view line);

// Whether the line starts or ends a document ("---", "...", alone or
// before a blank).
bool is_yaml_document_mark_line(std::string_view line);

// Past the anchor and the tag that may stand before a node at `at`
// ("&run", "!!str") and the blanks after them.
std::size_t past_yaml_properties(std::string_view line, std::size_t at);

// Whether a document's start line holds a scalar as the document's root
// ("--- text", "--- |", "--- !!str 'a'"): past its properties, neither
// nothing, a comment, nor a flow collection.
bool opens_yaml_scalar_document(std::string_view line);

}  // namespace zantibrel
