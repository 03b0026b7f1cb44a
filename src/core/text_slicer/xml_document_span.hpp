// XmlDocumentSpan: follows a paragraph that opens with an XML declaration until its root closes.
#pragma once

#include <string>
#include <string_view>

namespace zantibrel {

// Follows a paragraph that opens with an XML declaration until its root
// element closes. Reports such as JUnit's hold blank lines inside their
// text; while the root is open those lines belong to the document, so the
// plugin that reads the report sees all of it in one slice.
class XmlDocumentSpan {
public:
    // The first line of a new paragraph.
    void start(std::string_view line);
    // A further line of the same paragraph.
    void add(std::string_view line);
    // The paragraph is an XML document whose root has not closed yet.
    bool open() const { return state_ != State::Outside; }
    void reset();

private:
    enum class State { Outside, BeforeRoot, InRoot };

    void scan(std::string_view line);
    void enter_root(std::string_view line, std::size_t name_start);

    State state_ = State::Outside;
    std::string root_end_tag_;
};

}  // namespace zantibrel
