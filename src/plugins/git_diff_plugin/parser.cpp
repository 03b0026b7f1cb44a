// git_diff's hunk header pattern and reader.

#include "plugins/git_diff_plugin/parser.hpp"

#include "base/utils/regex.hpp"

namespace zantibrel {

namespace {

const Regex& hunk_header_regex() {
    static const Regex HUNK_HEADER_REGEX(
        R"re(^@@ -(?P<os>\p{Nd}+),(?P<ol>\p{Nd}+) \+(?P<ns>\p{Nd}+),(?P<nl>\p{Nd}+) @@)re");
    return HUNK_HEADER_REGEX;
}

}  // namespace

bool opens_with_hunk_header(std::string_view text) {
    // A byte test spares the pattern every line that cannot be a header.
    return text.starts_with(kHunkHeaderStart) && hunk_header_regex().find(text).has_value();
}

}  // namespace zantibrel
