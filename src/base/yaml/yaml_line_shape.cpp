// Whether the lines of a text look like a YAML document.

#include "base/yaml/yaml_line_shape.hpp"

#include <algorithm>

#include "base/json/json_document.hpp"
#include "base/yaml/yaml_lines.hpp"

namespace zantibrel {

void YamlLineShape::step_span(std::string_view line, bool follows_spans) {
    if (follows_spans) {
        span_.step(line);
    } else {
        span_.reset();
    }
}

void YamlLineShape::read(std::string_view line, bool follows_spans) {
    if (state_ == State::other) return;
    if (state_ == State::unseen) {
        if (!is_yaml_document_mark_line(line)) return;
        reset();
    }
    const std::size_t spaces = yaml_indentation(line);
    std::size_t content = spaces;
    while (content < line.size() && is_yaml_inline_blank(line[content])) ++content;
    if (content == line.size() || line[content] == '#' || line[content] == '\r') return;
    // The lines of a scalar or a flow collection over lines stand where they
    // may, tabs and all.
    if (span_.goes_on_with(line)) {
        step_span(line, follows_spans);
        root_flow_closed_ = root_flow_ && !span_.following();
        return;
    }
    const bool document_mark = is_yaml_document_mark_line(line);
    // So do those of a document that is one scalar, up to the next mark.
    if (scalar_document_ && !document_mark) return;
    scalar_document_ = false;
    // A document written as one flow collection ends with it: a line after
    // it, but for a mark, stands in no document (as in lines of JSON records).
    if (root_flow_closed_ && !document_mark) {
        state_ = State::other;
        return;
    }
    // YAML indents with spaces: a tab in a line's indentation is no document's.
    if (content != spaces) {
        state_ = State::other;
        return;
    }
    if (line.starts_with("%TAG")) directive_tags_ = DirectiveTags::pending;
    if (document_mark) {
        const bool starts_document = line.starts_with("---");
        directive_tags_ = starts_document && directive_tags_ == DirectiveTags::pending ? DirectiveTags::applying
                                                                                       : DirectiveTags::none;
        // A mark says the text is a YAML stream. A start line holding a
        // scalar ("--- text", "--- |") opens a document that is one; other
        // marks open no node, but the lines after them may, or may be a
        // scalar document's.
        state_ = State::document;
        scalar_document_ = opens_yaml_scalar_document(line);
        after_document_mark_ = !scalar_document_;
        root_flow_ = false;
        root_flow_closed_ = false;
        step_span(line, follows_spans);
        return;
    }
    // A deeper line of a document is not judged.
    const bool judged = content == 0 || state_ == State::unopened || after_document_mark_;
    if (!judged && state_ == State::pending && opens_yaml_node(line) &&
        !opens_yaml_node_by_a_key_holding_blanks(line)) {
        nested_entries_ = true;
    }
    if (judged && !(content == 0 ? may_stand_at_yaml_margin(line) : opens_yaml_node(line))) {
        if (!after_document_mark_) {
            state_ = State::other;
            return;
        }
        scalar_document_ = true;
        state_ = State::document;
    } else if (state_ != State::document) {
        state_ = state_after_entry(line, judged);
    }
    after_document_mark_ = false;
    step_span(line, follows_spans);
    // A value over lines that an indicator opens shows a document's structure.
    if (state_ == State::pending && span_.following()) state_ = State::document;
    root_flow_ = content == 0 && (line[0] == '[' || line[0] == '{');
    root_flow_closed_ = root_flow_ && !span_.following();
}

YamlLineShape::State YamlLineShape::state_after_entry(std::string_view line, bool judged) const {
    // Prose opens a line as a key holding blanks does ("Build failed: see
    // below"), and goes on with deeper lines of any shape (a docstring's
    // fields): such keys alone leave the document to be shown by another
    // entry at the margin opened by another node.
    if (!judged) return state_;
    return opens_yaml_node_by_a_key_holding_blanks(line) ? State::pending : State::document;
}

void YamlLineShape::reset() {
    state_ = State::unopened;
    span_.reset();
    scalar_document_ = false;
    after_document_mark_ = false;
    root_flow_ = false;
    root_flow_closed_ = false;
    nested_entries_ = false;
    directive_tags_ = DirectiveTags::none;
}

namespace {

// The shape of the text's lines, up to the first line that opens or ends
// the reading where `first_only`.
YamlLineShape shape_of(std::string_view text, bool first_only) {
    YamlLineShape shape;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        shape.add(text.substr(start, end - start));
        if (end == text.size() || (first_only && !shape.unopened())) break;
        start = end + 1;
    }
    return shape;
}

}  // namespace

bool has_yaml_document_lines(std::string_view text) {
    // A JSON document is YAML too, but JSON's rules judge its forms.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && (text[first] == '{' || text[first] == '[') && is_json_document(text)) {
        return false;
    }
    return shape_of(text, false).may_be_yaml();
}

bool opens_like_a_yaml_document(std::string_view text) { return shape_of(text, true).may_be_yaml(); }

}  // namespace zantibrel
