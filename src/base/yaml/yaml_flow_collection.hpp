// YamlFlowCollection: follows a YAML flow collection ("[…]", "{…}") over the lines it spans.
#pragma once

#include <cstddef>
#include <string_view>

namespace zantibrel {

// Follows a YAML flow collection whose closing bracket stands on a later
// line, and tells whether a line of it ends inside one of its scalars. A
// scalar in a flow collection may go on over lines as one in block context
// does, quoted or plain ("a: ['x" … "  y', 1]"); an empty line inside it
// stands for a line feed of its value, so it is data, while one between two
// entries is not. Text that a YAML reader would refuse inside the collection
// (a scalar followed by another, or by a bracket that opens) ends the
// following: it is no flow collection.
class YamlFlowCollection {
public:
    // Reads the line from `from`, where the collection's opening bracket stands.
    void open_at(std::string_view line, std::size_t from);
    // Reads the next line of the open collection.
    void go_on(std::string_view line);
    // The collection has not closed on the lines read.
    bool open() const { return depth_ > 0; }
    // The last line read ends inside a scalar of the open collection: a
    // quoted one its quote has not closed, or a plain one the next line may
    // go on with.
    bool ends_inside_scalar() const { return open() && (open_quote_ != '\0' || ends_in_plain_scalar_); }
    void reset();

private:
    void read(std::string_view line, std::size_t at);
    // Past the scalar that opens at `at`, or past the line where it runs
    // on; false where the text is no flow collection's.
    bool read_scalar(std::string_view line, std::size_t& at);
    bool read_plain_scalar(std::string_view line, std::size_t& at);

    std::size_t depth_ = 0;
    // The quote of a scalar still open at the end of the last line.
    char open_quote_ = '\0';
    bool ends_in_plain_scalar_ = false;
};

}  // namespace zantibrel
