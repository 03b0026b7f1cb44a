#include "plugins/git_diff_plugin/parser.hpp"

#include "core/utils/regex.hpp"

namespace zantibrel {

namespace {

constexpr std::string_view kHunkHeaderStart = "@@ -";

const Regex& hunk_header_regex() {
    static const Regex HUNK_HEADER_REGEX(
        R"re(^@@ -(?P<os>\p{Nd}+),(?P<ol>\p{Nd}+) \+(?P<ns>\p{Nd}+),(?P<nl>\p{Nd}+) @@)re");
    return HUNK_HEADER_REGEX;
}

}  // namespace

std::optional<std::string_view> leading_hunk_header(std::string_view text) {
    // Most lines fail on the first bytes; only those run the pattern.
    if (!text.starts_with(kHunkHeaderStart)) return std::nullopt;
    const auto match = hunk_header_regex().find(text);
    if (!match) return std::nullopt;
    return match->whole();
}

}  // namespace zantibrel
