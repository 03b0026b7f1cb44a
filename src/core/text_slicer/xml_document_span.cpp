// Following an XML document's elements from its declaration until its root closes.

#include "core/text_slicer/xml_document_span.hpp"

#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

constexpr std::string_view kDeclaration = "<?xml";

// Bytes that end an element name in a start tag.
bool ends_name(char c) { return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether the line holds `name` as a whole element name at `at`.
bool names_element_at(std::string_view line, std::size_t at, std::string_view name) {
    return line.substr(at, name.size()) == name &&
           (at + name.size() == line.size() || ends_name(line[at + name.size()]));
}

// Whether the start tag whose name begins at `name_start` closes itself ("<x/>").
bool closes_itself(std::string_view line, std::size_t name_start) {
    const std::size_t tag_end = line.find('>', name_start);
    return tag_end != std::string_view::npos && line[tag_end - 1] == '/';
}

}  // namespace

bool opens_with_xml_declaration(std::string_view line) { return line.starts_with(kDeclaration); }

void XmlDocumentSpan::start(std::string_view line) {
    reset();
    const std::string_view trimmed = trim_start_unicode_space(line);
    if (!opens_with_xml_declaration(trimmed)) return;
    state_ = State::BeforeRoot;
    scan(trimmed.substr(kDeclaration.size()));
}

void XmlDocumentSpan::add(std::string_view line) {
    if (open()) scan(line);
}

void XmlDocumentSpan::reset() {
    state_ = State::Outside;
    root_name_.clear();
    open_roots_ = 0;
}

void XmlDocumentSpan::scan(std::string_view line) {
    if (state_ == State::InRoot) {
        follow_root(line, 0);
        return;
    }
    // Declarations, processing instructions and comments stand before the
    // root; the first element that is none of them is the root.
    for (std::size_t at = line.find('<'); at != std::string_view::npos; at = line.find('<', at + 1)) {
        const std::size_t name_start = at + 1;
        if (name_start < line.size() && line[name_start] != '?' && line[name_start] != '!' &&
            !ends_name(line[name_start])) {
            enter_root(line, name_start);
            return;
        }
    }
}

void XmlDocumentSpan::enter_root(std::string_view line, std::size_t name_start) {
    std::size_t name_end = name_start;
    while (name_end < line.size() && !ends_name(line[name_end])) ++name_end;
    if (closes_itself(line, name_end)) {
        state_ = State::Ended;  // an empty root: the document ends with its start tag
        return;
    }
    root_name_ = line.substr(name_start, name_end - name_start);
    open_roots_ = 1;
    state_ = State::InRoot;
    follow_root(line, name_end);
}

void XmlDocumentSpan::follow_root(std::string_view line, std::size_t from) {
    for (std::size_t at = line.find('<', from); at != std::string_view::npos; at = line.find('<', at + 1)) {
        const bool end_tag = at + 1 < line.size() && line[at + 1] == '/';
        const std::size_t name_start = at + (end_tag ? 2 : 1);
        if (!names_element_at(line, name_start, root_name_)) continue;
        if (!end_tag) {
            if (!closes_itself(line, name_start + root_name_.size())) ++open_roots_;
        } else if (--open_roots_ == 0) {
            state_ = State::Ended;
            return;
        }
    }
}

}  // namespace zantibrel
