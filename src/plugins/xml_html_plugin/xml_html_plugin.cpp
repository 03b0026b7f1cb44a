// The XML and HTML plugin's compaction: white space between adjacent tags removed.
#include <algorithm>

#include "base/utils/regex.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/utf8.hpp"
#include "plugins/plugin_support/caret_line.hpp"
#include "plugins/plugin_support/code_frame.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"
#include "plugins/xml_html_plugin/xml_html_plugin.hpp"

namespace zantibrel {

namespace {

constexpr float kConfidence = 0.8f;
constexpr std::size_t kHeadBytes = 1000;

const Regex& blank_between_tags_regex() {
    static const Regex regex(unicode_pattern(">\\s+<"));
    return regex;
}

bool has_tag_shape(std::string_view head) {
    return std::count(head.begin(), head.end(), '<') >= 2 && std::count(head.begin(), head.end(), '>') >= 2 &&
           head.find("</") != std::string_view::npos;
}

}  // namespace

std::string join_adjacent_tags(std::string_view text) { return blank_between_tags_regex().replace_all(text, "><"); }

Detection XmlHtmlDescription::detect(const SliceInput& slice) {
    const std::string_view head = truncate_utf8(slice.text(), kHeadBytes);
    // Markup with a caret under it, or behind a code frame's gutter, is
    // quoted by a tool's error report.
    return {
        has_tag_shape(head) && first_markup_event_reads(head) && !holds_caret_line(head) && !holds_gutter_frame(head),
        kConfidence};
}

std::optional<PluginOutput> XmlHtmlDescription::compress(const SliceInput& slice, const PluginContext& /*context*/) {
    return shorter_text_output(NAME, slice.text(), join_adjacent_tags(slice.text()));
}

}  // namespace zantibrel
