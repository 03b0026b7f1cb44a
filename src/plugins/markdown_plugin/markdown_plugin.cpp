// markdown's score and comment stripping, and the plugin's description functions.

#include <algorithm>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/line_piece_around.hpp"
#include "base/utils/regex.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/markdown_plugin/markdown_plugin.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"

namespace zantibrel {

namespace {

constexpr float kHeadingScore = 0.4f;
constexpr float kLinkScore = 0.3f;
constexpr float kImageScore = 0.3f;
constexpr float kListScore = 0.2f;
constexpr float kThreshold = 0.3f;

const Regex& link_regex() {
    static const Regex regex(unicode_pattern("\\[(?P<text>.*?)\\]\\((?P<url>https?://[^\\s\\)]+)\\)"));
    return regex;
}

const Regex& image_regex() {
    static const Regex regex(unicode_pattern("!\\[(?P<alt>.*?)\\]\\((?P<url>https?://[^\\s\\)]+)\\)"));
    return regex;
}

const Regex& comment_regex() {
    static const Regex regex("<!--.*?-->");
    return regex;
}

const Regex& link_query_regex() {
    static const Regex regex("(\\[.*?\\]\\(.*?)\\?.*?\\)(.*?)");
    return regex;
}

constexpr std::string_view kHeadingMark = "# ";

// The first word ends in a "file:line:" location ("report.go:6:9:"), as a
// compiler's or a linter's record opens.
bool opens_with_location(std::string_view line) {
    const std::string_view word = text_before_space(line);
    for (std::size_t colon = word.find(':'); colon != std::string_view::npos; colon = word.find(':', colon + 1)) {
        std::size_t digits = colon + 1;
        while (digits < word.size() && is_ascii_digit(word[digits])) ++digits;
        if (digits > colon + 1 && digits < word.size() && word[digits] == ':') return true;
    }
    return false;
}

// A "# " line is a heading when its title follows the one blank and it stands
// apart from other tools' text: a run of "# " lines is a comment block (TAP's
// diagnostics, a shell script, a configuration), and a "# " line over a
// "file:line:" record heads a build's package report.
bool is_heading_at(std::string_view text, std::size_t start) {
    const LinePiece line = line_piece_at(text, start);
    if (line.content.size() <= kHeadingMark.size() || is_ascii_space(line.content[kHeadingMark.size()])) return false;
    if (start > 0 && line_piece_around(text, start - 1).content.starts_with(kHeadingMark)) return false;
    const std::size_t next = start + line.raw.size();
    if (next >= text.size()) return true;
    const std::string_view below = line_piece_at(text, next).content;
    return !below.starts_with(kHeadingMark) && !opens_with_location(below);
}

bool has_heading(std::string_view text) {
    if (text.starts_with(kHeadingMark) && is_heading_at(text, 0)) return true;
    for (std::size_t feed = text.find("\n# "); feed != std::string_view::npos; feed = text.find("\n# ", feed + 1)) {
        if (is_heading_at(text, feed + 1)) return true;
    }
    return false;
}

bool has_list_item(std::string_view text) {
    return text.find("\n- ") != std::string_view::npos || text.find("\n* ") != std::string_view::npos ||
           text.find("\n1. ") != std::string_view::npos;
}

}  // namespace

float markdown_score(std::string_view text) {
    float score = has_heading(text) ? kHeadingScore : 0.0f;
    if (link_regex().is_match(text)) score += kLinkScore;
    if (image_regex().is_match(text)) score += kImageScore;
    if (has_list_item(text)) score += kListScore;
    return score;
}

std::string strip_one_line_comments(std::string_view text) { return comment_regex().replace_all(text, ""); }

Detection MarkdownDescription::detect(const SliceInput& slice) {
    const float score = markdown_score(slice.text());
    return {score > kThreshold, std::min(score, 1.0f)};
}

std::optional<PluginOutput> MarkdownDescription::compress(const SliceInput& slice,
                                                          const PluginContext& /*context*/) const {
    const std::string_view text = slice.text();
    if (!config.strip_comments) return text_output(NAME, std::string(text));
    return shorter_text_output(NAME, text, strip_one_line_comments(text));
}

std::string MarkdownDescription::normalize(std::string_view text) {
    return link_query_regex().replace_all(text, "$1?...)$2");
}

}  // namespace zantibrel
