#include "plugins/dotnet_plugin/parser.hpp"

#include "core/utils/unicode_pattern.hpp"

namespace zantibrel::dotnet {

namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

const Regex& frame_pattern() {
    static const Regex pattern(unicode_pattern(
        R"((?m)^\s*at\s+(?P<method>[\w\.<>]+)\((?P<args>.*)\)(?:\s+in\s+(?P<file>.*?):line\s+(?P<line>\d+))?)"));
    return pattern;
}

const Regex& cs_error_pattern() {
    static const Regex pattern(
        unicode_pattern(R"((?m)^(?P<file>.*)\((?P<line>\d+),(?P<col>\d+)\):\s+error\s+(?P<code>CS\d+):\s+(?P<msg>.*))"));
    return pattern;
}

bool has_frame(std::string_view text) { return contains(text, "at") && frame_pattern().is_match(text); }

// The white space around "error" may be any, so the literals are taken apart.
bool has_cs_error(std::string_view text) {
    return contains(text, "):") && contains(text, "error") && contains(text, "CS") && cs_error_pattern().is_match(text);
}

}  // namespace zantibrel::dotnet
