// json's compaction of a JSON document into a "$JSON|" block, and the plugin's description functions.

#include <optional>
#include <string>

#include "base/utils/regex.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/json_plugin/compacting_writer.hpp"
#include "plugins/json_plugin/json_plugin.hpp"
#include "plugins/plugin_support/placeholder_restore.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"

namespace zantibrel {

namespace {

constexpr float kDocumentConfidence = 1.0f;
constexpr float kPatternConfidence = 0.8f;

// A key opening an object or array at the start of the text searched.
const Regex& key_opening_regex() {
    static const Regex regex(unicode_pattern("^[\\{\\[]\\s*\"[^\"]+\"\\s*:"));
    return regex;
}

// Whether a key opens at some "{" or "[" that begins a line: the pattern is
// run only there, so most texts are spared it, and a brace inside a line of
// code or prose opens no document. Each opener is reached by a byte search.
bool opens_a_key_on_its_own_line(std::string_view text) {
    for (const char opener : {'{', '['}) {
        LineBeginnings line_beginnings(text);
        for (std::size_t at = text.find(opener); at != std::string_view::npos; at = text.find(opener, at + 1)) {
            if (!trim_start_unicode_space(text.substr(at + 1)).starts_with('"')) continue;
            if (!line_beginnings.begins_its_line(at)) continue;
            if (key_opening_regex().is_match(text.substr(at))) return true;
        }
    }
    return false;
}

}  // namespace

Detection JsonDescription::detect(const SliceInput& slice) {
    const std::string_view text = trim_unicode_space(slice.text());
    if (is_bracketed(text) && is_json_document(text)) return {true, kDocumentConfidence};
    return {opens_a_key_on_its_own_line(text), kPatternConfidence};
}

std::optional<PluginOutput> JsonDescription::compress(const SliceInput& slice, const PluginContext& context) const {
    const std::string_view text = slice.text();
    // Only a slice that is one document is rewritten: words beside a value
    // are the log's own lines, which a block would lose.
    // Compacting interns as it goes, so the text is known to be one
    // document first; it is then written as it is read, without its tree.
    if (!is_json_document(text)) return text_output(NAME, std::string(text));
    std::string block(MARKER);
    // Compacted, a document is seldom longer than as written.
    block.reserve(MARKER.size() + text.size() + 1);
    CompactingWriter writer(block, config, context);
    read_json_events(text, writer);
    block.push_back('\n');
    return shorter_text_output(NAME, text, std::move(block));
}

RestoreDescription JsonDescription::restore_description() {
    return RestoreDescription::line_by_line(RestoreDescription::own_markers_of({MARKER}),
                                            LinesRead::the_line_after_the_first_marker);
}

std::optional<std::string> JsonDescription::decompress(std::string_view text, const Dictionary& dict) {
    return restore_blocks_after_markers(text, MARKER, dict);
}

}  // namespace zantibrel
