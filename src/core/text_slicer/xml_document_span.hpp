// XmlDocumentSpan: follows a paragraph that opens with an XML declaration until its root closes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zantibrel {

// Follows a paragraph that opens with an XML declaration until its root
// element closes. Reports such as JUnit's hold blank lines inside their
// text; while the root is open those lines belong to the document, so the
// plugin that reads the report sees all of it in one slice. The document
// ends where its root closes: the lines after it are the next text.
class XmlDocumentSpan {
public:
    // The first line of a new paragraph.
    void start(std::string_view line);
    // A further line of the same paragraph.
    void add(std::string_view line);
    // The paragraph is an XML document whose root has not closed yet.
    bool open() const { return state_ == State::BeforeRoot || state_ == State::InRoot; }
    // The paragraph is an XML document whose root closed on its last line:
    // a line after it stands outside the document.
    bool ended() const { return state_ == State::Ended; }
    void reset();

private:
    enum class State { Outside, BeforeRoot, InRoot, Ended };

    void scan(std::string_view line);
    void enter_root(std::string_view line, std::size_t name_start);
    // The root's start and end tags from `from` on, counted as they nest
    // (an element may bear the root's name), up to the root's own end.
    void follow_root(std::string_view line, std::size_t from);

    State state_ = State::Outside;
    std::string root_name_;
    // The elements named as the root that are open, the root among them.
    std::size_t open_roots_ = 0;
};

// Whether the line opens with an XML declaration at its first byte: a
// document begins there, and what stands before it is other text.
bool opens_with_xml_declaration(std::string_view line);

}  // namespace zantibrel
