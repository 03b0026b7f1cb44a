// json's compaction of a JSON document into a "$JSON|" block, and the plugin's description functions.

#include <algorithm>
#include <bit>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "base/utils/regex.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/thread_stop_check.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/json_plugin/json_plugin.hpp"
#include "plugins/plugin_support/placeholder_restore.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"
#include "plugins/plugin_support/compact_json.hpp"

namespace zantibrel {

namespace {

constexpr float kDocumentConfidence = 1.0f;
constexpr float kPatternConfidence = 0.8f;

// A key opening an object or array at the start of the text searched.
const Regex& key_opening_regex() {
    static const Regex regex(unicode_pattern("^[\\{\\[]\\s*\"[^\"]+\"\\s*:"));
    return regex;
}

// The restore puts values back without JSON escaping, so a text that needs
// escaping must stay in the block as written.
bool may_become_placeholder(std::string_view text) {
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; });
}

std::string compact_string(const std::string& text, const JsonSettings& settings, const PluginContext& context) {
    if (text.size() <= settings.max_string_len || !may_become_placeholder(text)) return text;
    return context.tokenize_path(text);
}

std::string compact_key(const std::string& key, const JsonSettings& settings, const PluginContext& context) {
    if (!settings.intern_keys || !may_become_placeholder(key)) return key;
    return context.intern_macro(key);
}

// The place of the first member of each key among an object's placed keys:
// open addressing over places in the object's own key list, sized once for
// its member count and at most half full. A map of the keys would take a
// node of its own per member, several times this room, and freeing a large
// object's nodes one by one would hold up a call asked to stop.
class FirstPlaceOfKey {
public:
    explicit FirstPlaceOfKey(const std::vector<std::string>& keys)
        : keys_(keys), places_(std::bit_ceil(2 * keys.size() + 2), kFree) {}

    // The place of the member placed with `key` before, if any; where none,
    // `place` is noted as its place, to hold `key` before the next search.
    std::optional<std::size_t> find_or_note(const std::string& key, std::size_t place) {
        const std::size_t mask = places_.size() - 1;
        for (std::size_t slot = std::hash<std::string_view>{}(key)&mask;; slot = (slot + 1) & mask) {
            if (places_[slot] == kFree) {
                places_[slot] = place;
                return std::nullopt;
            }
            if (keys_[places_[slot]] == key) return places_[slot];
        }
    }

private:
    static constexpr std::size_t kFree = std::numeric_limits<std::size_t>::max();
    const std::vector<std::string>& keys_;
    std::vector<std::size_t> places_;
};

// Members keep the document's order, keys interned as they come; a key that
// comes out equal to an earlier one (a repeated key) gives its value to the
// earlier member's place, as a reader of the document takes the later value.
// The members move down within the object's own lists: a copy of a large
// object's members would hold it twice.
void compact_object(JsonNode& object, const JsonSettings& settings, const PluginContext& context) {
    // A placed key is not moved again.
    FirstPlaceOfKey first_place(object.keys);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < object.keys.size(); ++i) {
        stop_if_asked_now_and_then();
        // The key is interned before the keys inside its value.
        std::string key = compact_key(object.keys[i], settings, context);
        compact_json_value(object.items[i], settings, context);
        if (const auto place = first_place.find_or_note(key, kept)) {
            object.items[*place] = std::move(object.items[i]);
            continue;
        }
        object.keys[kept] = std::move(key);
        if (kept != i) object.items[kept] = std::move(object.items[i]);
        ++kept;
    }
    object.keys.resize(kept);
    object.items.resize(kept);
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

void compact_json_value(JsonNode& value, const JsonSettings& settings, const PluginContext& context) {
    switch (value.kind) {
        case JsonNode::Kind::String:
            value.string = compact_string(value.string, settings, context);
            return;
        case JsonNode::Kind::Array:
            for (JsonNode& item : value.items) compact_json_value(item, settings, context);
            return;
        case JsonNode::Kind::Object:
            compact_object(value, settings, context);
            return;
        default:
            return;
    }
}

std::string write_compact_json(const JsonNode& value) {
    std::string out;
    append_compact_json(out, value);
    return out;
}

Detection JsonDescription::detect(const SliceInput& slice) {
    const std::string_view text = trim_unicode_space(slice.text());
    if (is_bracketed(text) && parse_json_document(text)) return {true, kDocumentConfidence};
    return {opens_a_key_on_its_own_line(text), kPatternConfidence};
}

std::optional<PluginOutput> JsonDescription::compress(const SliceInput& slice, const PluginContext& context) const {
    const std::string_view text = slice.text();
    // Only a slice that is one document is rewritten: words beside a value
    // are the log's own lines, which a block would lose.
    std::optional<JsonNode> value = parse_json_document(text);
    if (!value) return text_output(NAME, std::string(text));
    compact_json_value(*value, config, context);
    std::string block(MARKER);
    block += write_compact_json(*value);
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
