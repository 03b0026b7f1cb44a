// Following an XML document's elements from its declaration until its root closes.

#include "core/text_slicer/xml_document_span.hpp"

#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

constexpr std::string_view kDeclaration = "<?xml";

// Bytes that end an element name in a start tag.
bool ends_name(char c) { return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

void XmlDocumentSpan::start(std::string_view line) {
    reset();
    const std::string_view trimmed = trim_start_unicode_space(line);
    if (!trimmed.starts_with(kDeclaration)) return;
    state_ = State::BeforeRoot;
    scan(trimmed.substr(kDeclaration.size()));
}

void XmlDocumentSpan::add(std::string_view line) {
    if (open()) scan(line);
}

void XmlDocumentSpan::reset() {
    state_ = State::Outside;
    root_end_tag_.clear();
}

void XmlDocumentSpan::scan(std::string_view line) {
    // Declarations, processing instructions and comments stand before the
    // root; the first element that is none of them is the root.
    for (std::size_t at = line.find('<'); state_ == State::BeforeRoot && at != std::string_view::npos;
         at = line.find('<', at + 1)) {
        const std::size_t name_start = at + 1;
        if (name_start < line.size() && line[name_start] != '?' && line[name_start] != '!' &&
            !ends_name(line[name_start])) {
            enter_root(line, name_start);
            return;
        }
    }
    if (state_ == State::InRoot && line.find(root_end_tag_) != std::string_view::npos) reset();
}

void XmlDocumentSpan::enter_root(std::string_view line, std::size_t name_start) {
    std::size_t name_end = name_start;
    while (name_end < line.size() && !ends_name(line[name_end])) ++name_end;
    const std::size_t tag_end = line.find('>', name_end);
    if (tag_end != std::string_view::npos && line[tag_end - 1] == '/') {
        reset();  // an empty root: the document ends with its start tag
        return;
    }
    root_end_tag_ = "</" + std::string(line.substr(name_start, name_end - name_start)) + ">";
    state_ = State::InRoot;
    if (tag_end != std::string_view::npos && line.find(root_end_tag_, tag_end) != std::string_view::npos) reset();
}

}  // namespace zantibrel
