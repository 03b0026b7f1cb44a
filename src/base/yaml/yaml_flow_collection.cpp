// Following a YAML flow collection over the lines it spans.

#include "base/yaml/yaml_flow_collection.hpp"

#include <algorithm>
#include <optional>

#include "base/yaml/yaml_multiline_scalar_span.hpp"

namespace zantibrel {

namespace {

bool is_flow_indicator(char c) { return c == ',' || c == '[' || c == ']' || c == '{' || c == '}'; }

// A colon that separates a key from its value: one before a blank, a flow
// indicator or the line's end. Another is a character of a plain scalar.
bool indicates_value(std::string_view line, std::size_t at) {
    return at + 1 == line.size() || is_yaml_inline_blank(line[at + 1]) || is_flow_indicator(line[at + 1]);
}

}  // namespace

void YamlFlowCollection::open_at(std::string_view line, std::size_t from) {
    reset();
    read(line, from);
}

void YamlFlowCollection::go_on(std::string_view line) { read(line, 0); }

void YamlFlowCollection::reset() {
    depth_ = 0;
    open_quote_ = '\0';
    ends_in_plain_scalar_ = false;
}

void YamlFlowCollection::read(std::string_view line, std::size_t at) {
    // A scalar or a collection has just ended: only a separator, a closing
    // bracket or a value's colon may come.
    bool after_node = false;
    if (open_quote_ != '\0') {
        const std::optional<std::size_t> past = past_yaml_closing_quote(line, at, open_quote_);
        if (!past) return;
        open_quote_ = '\0';
        at = *past;
        after_node = true;
    } else if (ends_in_plain_scalar_) {
        // The line goes on with the plain scalar, whatever its first character.
        if (!read_plain_scalar(line, at)) return;
        after_node = true;
    }
    while (at < line.size()) {
        const char c = line[at];
        if (is_yaml_inline_blank(c)) {
            ++at;
        } else if (opens_yaml_comment(line, at)) {
            return;
        } else if (c == ']' || c == '}') {
            ++at;
            // What follows the collection on its line is no part of it.
            if (--depth_ == 0) return;
            after_node = true;
        } else if (c == ',' || (c == ':' && (after_node || indicates_value(line, at)))) {
            // A colon right after a quoted key is a value's, as in JSON.
            ++at;
            after_node = false;
        } else if (after_node) {
            reset();
            return;
        } else if (c == '&' || c == '!') {
            // An anchor or a tag stands before the node it names.
            at = std::min(line.find_first_of(" \t,[]{}", at), line.size());
        } else if (c == '[' || c == '{') {
            ++at;
            ++depth_;
        } else if (read_scalar(line, at)) {
            after_node = true;
        } else {
            return;
        }
    }
}

bool YamlFlowCollection::read_scalar(std::string_view line, std::size_t& at) {
    const char first = line[at];
    if (first == '\'' || first == '"') {
        const std::optional<std::size_t> past = past_yaml_closing_quote(line, at + 1, first);
        if (!past) {
            open_quote_ = first;
            return false;
        }
        at = *past;
        return true;
    }
    return read_plain_scalar(line, at);
}

bool YamlFlowCollection::read_plain_scalar(std::string_view line, std::size_t& at) {
    while (at < line.size() && !is_flow_indicator(line[at]) && !(line[at] == ':' && indicates_value(line, at)) &&
           !opens_yaml_comment(line, at)) {
        ++at;
    }
    ends_in_plain_scalar_ = at == line.size();
    return !ends_in_plain_scalar_;
}

}  // namespace zantibrel
