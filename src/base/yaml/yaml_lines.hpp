// How the lines of a YAML document in block style look, told by byte tests before any reader is asked.
#pragma once

#include <cstddef>
#include <string_view>

namespace zantibrel {

// A blank inside a YAML line: a space or a tab.
constexpr bool is_yaml_inline_blank(char c) { return c == ' ' || c == '\t'; }

// The spaces a YAML line is indented by (YAML indents with spaces only).
std::size_t yaml_indentation(std::string_view line);

// Whether the line, past its indentation, opens a node of a block
// collection: a key (a name without blanks or a quoted one, then ":" and a
// blank or the line's end; a plain name holds no colon) or a sequence item ("-" then a blank or the
// line's end).
bool opens_yaml_node(std::string_view line);

// Whether the line goes on with a value a line before it holds, where one
// is open: it is deeper than the margin and neither opens a node nor is a
// comment.
bool goes_on_with_a_yaml_value(std::string_view line);

// Whether the line may stand at the margin of a YAML document in block
// style: it opens a node, or is a comment, a document's start or end line
// or a directive.
bool may_stand_at_yaml_margin(std::string_view line);

// Follows the lines of a text, in order, and tells whether they look like
// a YAML document in block style: the first line that is neither blank nor
// a comment opens a node, every line at the margin may stand there, and no
// line is indented with a tab.
// Prose and most log lines fail on their first line; a document's deeper
// lines are not judged.
class YamlLineShape {
public:
    void add(std::string_view line);
    bool looks_like_yaml() const { return state_ == State::document; }
    void reset() { state_ = State::unopened; }
    // The lines that follow open inside a text whose start is not seen:
    // their shape tells nothing.
    void open_unseen() { state_ = State::other; }

private:
    enum class State { unopened, document, other };
    State state_ = State::unopened;
};

// Whether every line of the text looks so.
bool has_yaml_document_lines(std::string_view text);

}  // namespace zantibrel
