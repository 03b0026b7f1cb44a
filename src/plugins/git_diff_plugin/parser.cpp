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

std::optional<std::string_view> leading_hunk_header(std::string_view text) {
    // A byte test spares the pattern every line that cannot be a header.
    if (!text.starts_with(kHunkHeaderStart)) return std::nullopt;
    const auto match = hunk_header_regex().find(text);
    if (!match) return std::nullopt;
    // The match is the header written from its four numbers alone: a
    // function heading after the second "@@" lies outside it.
    return match->whole();
}

}  // namespace zantibrel
