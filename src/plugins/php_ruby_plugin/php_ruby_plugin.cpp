// The PHP and Ruby plugin: its phrases and patterns, detection, and HTML error pages stripped to their text.
#include "plugins/php_ruby_plugin/php_ruby_plugin.hpp"

#include <array>

#include "base/utils/aho_corasick.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/regex.hpp"
#include "plugins/plugin_support/match_replace.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"

namespace zantibrel {

namespace {

struct Phrase {
    std::string_view text;
    float confidence;
};

// A Ruby backtrace's location, "app/models/user.rb:12:in": the file name
// ends it, its line number follows.
constexpr std::string_view kRubyLocation = ".rb:";

// In the order they are tested: the first found decides.
constexpr std::array<Phrase, 10> kPhrases = {{
    {"Fatal error:", 0.9f},
    {"PHP Stack trace:", 0.9f},
    {"Uncaught Error:", 0.9f},
    {"ActionView::Template::Error", 0.9f},
    {kRubyLocation, 0.9f},
    {"rake aborted!", 0.9f},
    // How the PHP command line writes a script it cannot parse ("php -l").
    {"PHP Parse error:", 0.9f},
    {"<title>Whoops!", 0.95f},
    {"exception_title", 0.95f},
    {"sf-stacktrace", 0.95f},
}};

std::vector<std::string_view> phrase_texts() {
    std::vector<std::string_view> texts;
    for (const Phrase& phrase : kPhrases) texts.push_back(phrase.text);
    return texts;
}

const AhoCorasick& phrase_searcher() {
    static const AhoCorasick searcher(phrase_texts());
    return searcher;
}

const Regex& tag_regex() {
    static const Regex regex("<[A-Za-z/!?][^>]*>");
    return regex;
}

const Regex& hex_id_regex() {
    static const Regex regex("[0-9a-f]{32}");
    return regex;
}

bool is_html_page(std::string_view text) {
    return text.find("<html>") != std::string_view::npos || text.find("<div") != std::string_view::npos;
}

// A phrase counts as its tool writes it: a Ruby location only with its line
// number after it ("config.rb:" in prose or in another tool's path is none).
bool stands_as_written(std::string_view text, const AhoCorasick::Match& match) {
    if (kPhrases[match.pattern].text != kRubyLocation) return true;
    return match.end < text.size() && is_ascii_digit(text[match.end]);
}

}  // namespace

std::string strip_html_tags(std::string_view text) {
    return replace_matches(text, tag_regex(), [](const RegexMatch&) { return std::string(); });
}

Detection PhpRubyDescription::detect(const SliceInput& slice) {
    // One pass finds every phrase; the earliest row among them decides.
    const std::string_view text = slice.text();
    std::size_t first_row = kPhrases.size();
    phrase_searcher().for_each_match(text, [&](const AhoCorasick::Match& match) {
        if (!stands_as_written(text, match)) return true;
        first_row = std::min(first_row, match.pattern);
        return first_row != 0;
    });
    if (first_row == kPhrases.size()) return {false, 0.0f};
    return {true, kPhrases[first_row].confidence};
}

DetectLiterals PhpRubyDescription::detect_literals() { return {phrase_texts(), {}}; }

std::optional<PluginOutput> PhpRubyDescription::compress(const SliceInput& slice,
                                                         const PluginContext& /*context*/) const {
    const std::string_view text = slice.text();
    if (config.strip_html_pages && is_html_page(text)) return text_output(NAME, strip_html_tags(text));
    return text_output(NAME, std::string(text));
}

std::string PhpRubyDescription::normalize(std::string_view text) const {
    const std::string stripped = config.strip_html_pages ? strip_html_tags(text) : std::string(text);
    return replace_whole_word_matches(stripped, hex_id_regex(), [](const RegexMatch&) { return std::string("[ID]"); });
}

}  // namespace zantibrel
