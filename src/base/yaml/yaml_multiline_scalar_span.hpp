// YamlMultilineScalarSpan: follows a YAML scalar that spans lines, from the line that opens it until a line ends it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "base/yaml/yaml_lines.hpp"
#include "base/yaml/yaml_flow_collection.hpp"

namespace zantibrel {

// Follows a YAML scalar that spans lines: a block scalar ("run.sh: |",
// "- >-", "key: |+ # note"), a quoted one whose closing quote stands on a
// later line ("msg: 'one", as YAML writers write a text holding line feeds),
// or one inside a flow collection that spans lines ("a: ['one", "- {k: one"),
// from the line that opens it until a line indented no deeper than the node
// that holds it, or, for a quoted one, the line that closes it, or, in a
// flow collection, a line that leaves no scalar open. Blank lines inside
// such a scalar are part of its value (in a quoted or flow one each stands
// for a line feed); while the scalar is open the slicer keeps them in the
// paragraph, so the document comes back with the same data.
class YamlMultilineScalarSpan {
public:
    // A non-blank line of the paragraph road, in input order: content of the
    // open scalar, or a line that ends it and may open another.
    void step(std::string_view line);
    bool open() const { return following() && (!flow_.open() || flow_.ends_inside_scalar()); }
    // A scalar or a flow collection that spans lines is followed, whether or
    // not the last line left a scalar of the collection open: the lines up
    // to its end belong together.
    bool following() const { return content_indent_ != kClosed; }
    // Whether the non-blank `line`, coming next, goes on with what is followed.
    bool goes_on_with(std::string_view line) const;
    // Whether the non-blank `line`, coming next, is content of the open scalar.
    bool continues_with(std::string_view line) const;
    // Whether the open scalar keeps the blank lines after its last content
    // line as its own ("|+", ">+"); the others leave them out of their value.
    bool keeps_trailing_lines() const { return keeps_trailing_lines_; }
    void reset();

private:
    static constexpr std::size_t kClosed = static_cast<std::size_t>(-1);

    // The least indentation of the lines that go on with what is followed:
    // deeper than the node that holds it (any, for a document's own flow
    // collection).
    std::size_t content_indent_ = kClosed;
    bool keeps_trailing_lines_ = false;
    // The quote that closes an open quoted scalar; none for a block scalar.
    char closing_quote_ = '\0';
    YamlFlowCollection flow_;
};

// A "#" at the line's start or after a blank opens a YAML comment, which runs
// to the line's end; another is a character of the text.
inline bool opens_yaml_comment(std::string_view line, std::size_t at) {
    return line[at] == '#' && (at == 0 || is_yaml_inline_blank(line[at - 1]));
}

// Just past the quote that closes a YAML quoted scalar whose text goes on at
// `from`; nothing where the text ends first. A doubled single quote stands
// for itself; a double quote after an odd run of backslashes is escaped.
std::optional<std::size_t> past_yaml_closing_quote(std::string_view text, std::size_t from, char quote);

}  // namespace zantibrel
