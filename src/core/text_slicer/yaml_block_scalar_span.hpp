// YamlBlockScalarSpan: follows a YAML block scalar from the line that opens it until a line ends it.
#pragma once

#include <cstddef>
#include <string_view>

namespace zantibrel {

// Follows a YAML block scalar ("run.sh: |", "- >-", "key: |+ # note") from
// the line that opens it until a line indented no deeper than the node that
// holds it. Scripts and texts kept in a block scalar hold blank lines, which
// are part of its value; while the scalar is open the slicer keeps them in
// the paragraph, so the document comes back with the same data.
class YamlBlockScalarSpan {
public:
    // A non-blank line of the paragraph road, in input order: content of the
    // open scalar, or a line that ends it and may open another.
    void step(std::string_view line);
    bool open() const { return parent_indent_ != kClosed; }
    // Whether the non-blank `line`, coming next, is content of the open scalar.
    bool continues_with(std::string_view line) const;
    // Whether the open scalar keeps the blank lines after its last content
    // line as its own ("|+", ">+"); the others leave them out of their value.
    bool keeps_trailing_lines() const { return keeps_trailing_lines_; }
    void reset();

private:
    static constexpr std::size_t kClosed = static_cast<std::size_t>(-1);

    // The column of the node holding the scalar: its content lines stand deeper.
    std::size_t parent_indent_ = kClosed;
    bool keeps_trailing_lines_ = false;
};

}  // namespace zantibrel
