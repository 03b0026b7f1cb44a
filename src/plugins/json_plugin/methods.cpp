#include <algorithm>
#include <utility>
#include <vector>

#include "base/utils/regex.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_pattern.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/json_plugin/json_plugin.hpp"
#include "plugins/plugin_support/placeholder_restore.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"
#include "plugins/plugin_support/compact_json.hpp"

namespace zantibrel {

namespace {

constexpr float kDocumentConfidence = 1.0f;
constexpr float kObjectConfidence = 0.85f;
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

JsonNode compact_object(const JsonNode& object, const JsonSettings& settings, const PluginContext& context) {
    // Members are interned in input-key order so placeholder numbers do not
    // depend on member order; the stable sort keeps repeated keys in
    // document order, so the later one wins below.
    std::vector<std::size_t> order(object.keys.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return object.keys[a] < object.keys[b]; });
    std::vector<std::pair<std::string, JsonNode>> members;
    members.reserve(order.size());
    for (const std::size_t i : order) {
        // The key is interned before the keys inside its value.
        std::string key = compact_key(object.keys[i], settings, context);
        members.emplace_back(std::move(key), compact_json_value(object.items[i], settings, context));
    }
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    JsonNode out;
    out.kind = JsonNode::Kind::Object;
    for (auto& [key, value] : members) {
        if (!out.keys.empty() && out.keys.back() == key) {
            out.items.back() = std::move(value);
            continue;
        }
        out.keys.push_back(std::move(key));
        out.items.push_back(std::move(value));
    }
    return out;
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

JsonNode compact_json_value(const JsonNode& value, const JsonSettings& settings, const PluginContext& context) {
    switch (value.kind) {
        case JsonNode::Kind::String: {
            JsonNode out = value;
            out.string = compact_string(value.string, settings, context);
            return out;
        }
        case JsonNode::Kind::Array: {
            JsonNode out;
            out.kind = JsonNode::Kind::Array;
            out.items.reserve(value.items.size());
            for (const JsonNode& item : value.items) out.items.push_back(compact_json_value(item, settings, context));
            return out;
        }
        case JsonNode::Kind::Object:
            return compact_object(value, settings, context);
        default:
            return value;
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
    if (read_single_object(text)) return {true, kObjectConfidence};
    return {opens_a_key_on_its_own_line(text), kPatternConfidence};
}

std::optional<PluginOutput> JsonDescription::compress(const SliceInput& slice, const PluginContext& context) const {
    const std::string_view text = slice.text();
    const std::optional<JsonNode> value = read_json_slice(text);
    if (!value) return text_output(NAME, std::string(text));
    std::string block(MARKER);
    block += write_compact_json(compact_json_value(*value, config, context));
    block.push_back('\n');
    return shorter_text_output(NAME, text, std::move(block));
}

RestoreDescription JsonDescription::restore_description() { return RestoreDescription::own_markers_of({MARKER}); }

std::optional<std::string> JsonDescription::decompress(std::string_view text, const Dictionary& dict) {
    return restore_block_after_marker(text, MARKER, dict);
}

}  // namespace zantibrel
