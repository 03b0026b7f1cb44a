/*
 * Scores text for Markdown shapes and, when configured, removes its one-line HTML comments.
 * Detection adds fixed weights for the shapes found and compares the sum with a threshold, while
 * compression runs separately and reads no score. Normalization rewrites link queries on its own
 * path, and the patterns are function-local statics, built on first use and then shared.
 */
#include <algorithm>

#include "base/utils/regex.hpp"
#include "base/utils/unicode_pattern.hpp"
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

// Any match also holds a link match after its "!", so an image scores 0.3 + 0.3 = 0.6.
const Regex& image_regex() {
    static const Regex regex(unicode_pattern("!\\[(?P<alt>.*?)\\]\\((?P<url>https?://[^\\s\\)]+)\\)"));
    return regex;
}

const Regex& comment_regex() {
    static const Regex regex("<!--.*?-->");
    return regex;
}

// The last group is lazy with nothing after it, so it captures nothing.
const Regex& link_query_regex() {
    static const Regex regex("(\\[.*?\\]\\(.*?)\\?.*?\\)(.*?)");
    return regex;
}

bool has_heading(std::string_view text) {
    return text.starts_with("# ") || text.find("\n# ") != std::string_view::npos;
}

// Each marker needs a line feed before it, so an item opening the text does not count.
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
    // The comparison is strict: a lone link at 0.3 is refused. All four shapes sum to 1.2, hence
    // the cap.
    return {score > kThreshold, std::min(score, 1.0f)};
}

std::optional<PluginOutput> MarkdownDescription::compress(const SliceInput& slice,
                                                          const PluginContext& /*context*/) const {
    const std::string_view text = slice.text();
    if (!config.strip_comments) return text_output(NAME, std::string(text));
    return shorter_text_output(NAME, text, strip_one_line_comments(text));
}

std::string MarkdownDescription::normalize(std::string_view text) {
    // "[a](b?q=1)" becomes "[a](b?...)".
    return link_query_regex().replace_all(text, "$1?...)$2");
}

}  // namespace zantibrel
