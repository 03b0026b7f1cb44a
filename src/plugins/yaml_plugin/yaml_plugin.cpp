// The YAML compaction: a document written again with nesting, lengths and long strings limited.
#include <set>

#include "base/utils/error_words.hpp"
#include "plugins/plugin_support/placeholder_restore.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"
#include "plugins/yaml_plugin/yaml_plugin.hpp"

namespace zantibrel {

namespace {

constexpr float kConfidence = 0.85f;
constexpr std::string_view kDepthNotice = "...depth limit...";

// A value written with an explicit tag is left as the input wrote it.
bool is_tagged(const YAML::Node& node) {
    const std::string& tag = node.Tag();
    return !tag.empty() && tag != "?" && tag != "!";
}

std::string write_yaml(const YAML::Node& node) {
    YAML::Emitter emitter;
    emitter << node;
    return emitter.c_str();
}

// A value kept as the input wrote it is copied out of the document: a new
// tree that shared the document's nodes would take over the document's whole
// store at each container built, which made the rewrite quadratic.
YAML::Node detached(const YAML::Node& node) { return YAML::Clone(node); }

// Whether any scalar of the value holds an error word; such a value is kept
// where the limits would drop it.
bool holds_error(const YAML::Node& node) {
    if (node.IsScalar()) return holds_error_word(node.Scalar());
    if (node.IsSequence()) {
        for (const YAML::Node& item : node) {
            if (holds_error(item)) return true;
        }
    } else if (node.IsMap()) {
        for (const auto& member : node) {
            if (holds_error(member.first) || holds_error(member.second)) return true;
        }
    }
    return false;
}

// The restore puts values back as stored, so only a text the writer
// writes plain may become a placeholder.
bool written_plain(const std::string& text) { return write_yaml(YAML::Node(text)) == text; }

YAML::Node compact_scalar(const YAML::Node& node, const YamlSettings& settings, const PluginContext& context) {
    const std::string& text = node.Scalar();
    if (text.size() <= settings.max_string_len || context.dict_manager() == nullptr || !written_plain(text)) {
        return detached(node);
    }
    return YAML::Node(context.tokenize_path(text));
}

YAML::Node compact_key(const YAML::Node& key, const YamlSettings& settings, const PluginContext& context) {
    if (!key.IsScalar() || !settings.intern_keys || !written_plain(key.Scalar())) return detached(key);
    return YAML::Node(context.intern_macro(key.Scalar()));
}

std::optional<YAML::Node> compact_at(const YAML::Node& node, std::uint64_t depth, const YamlSettings& settings,
                                     const PluginContext& context);

std::optional<YAML::Node> compact_sequence(const YAML::Node& node, std::uint64_t depth, const YamlSettings& settings,
                                           const PluginContext& context) {
    YAML::Node out(YAML::NodeType::Sequence);
    std::uint64_t taken = 0;
    std::uint64_t dropped = 0;
    for (const YAML::Node& item : node) {
        // Past the limit only the items that hold an error stay.
        if (taken >= settings.max_items && !holds_error(item)) {
            ++dropped;
            continue;
        }
        std::optional<YAML::Node> compacted = compact_at(item, depth + 1, settings, context);
        if (!compacted) return std::nullopt;
        out.push_back(*compacted);
        ++taken;
    }
    if (dropped > 0) out.push_back("... " + std::to_string(dropped) + " more elements truncated ...");
    return out;
}

std::optional<YAML::Node> compact_mapping(const YAML::Node& node, std::uint64_t depth, const YamlSettings& settings,
                                          const PluginContext& context) {
    YAML::Node out(YAML::NodeType::Map);
    std::set<std::string> written_keys;
    for (const auto& member : node) {
        const YAML::Node key = compact_key(member.first, settings, context);
        if (key.IsScalar() && !written_keys.insert(key.Scalar()).second) return std::nullopt;
        std::optional<YAML::Node> value = compact_at(member.second, depth + 1, settings, context);
        if (!value) return std::nullopt;
        out.force_insert(key, *value);
    }
    return out;
}

std::optional<YAML::Node> compact_at(const YAML::Node& node, std::uint64_t depth, const YamlSettings& settings,
                                     const PluginContext& context) {
    if (depth > settings.max_depth) {
        return node.IsScalar() && holds_error(node) ? detached(node) : YAML::Node(std::string(kDepthNotice));
    }
    if (is_tagged(node)) return detached(node);
    if (node.IsScalar()) return compact_scalar(node, settings, context);
    if (node.IsSequence()) return compact_sequence(node, depth, settings, context);
    if (node.IsMap()) return compact_mapping(node, depth, settings, context);
    return detached(node);
}

}  // namespace

std::optional<YAML::Node> compact_yaml_value(const YAML::Node& value, const YamlSettings& settings,
                                             const PluginContext& context) {
    return compact_at(value, 0, settings, context);
}

Detection YamlDescription::detect(const SliceInput& slice) {
    const std::string_view text = slice.text();
    return {has_yaml_lines(text) && read_yaml_document(text).has_value(), kConfidence};
}

std::optional<PluginOutput> YamlDescription::compress(const SliceInput& slice, const PluginContext& context) const {
    const std::string_view text = slice.text();
    const std::optional<YAML::Node> document = read_yaml_document(text);
    std::optional<YAML::Node> compacted;
    if (document) compacted = compact_yaml_value(*document, config, context);
    if (!compacted) return text_output(NAME, std::string(text));
    std::string block(MARKER);
    block += write_yaml(*compacted);
    block.push_back('\n');
    return shorter_text_output(NAME, text, std::move(block));
}

RestoreDescription YamlDescription::restore_description() {
    return RestoreDescription::line_by_line(RestoreDescription::own_markers_of({MARKER}),
                                            LinesRead::the_line_after_the_first_marker);
}

std::optional<std::string> YamlDescription::decompress(std::string_view text, const Dictionary& dict) {
    return restore_blocks_after_markers(text, MARKER, dict);
}

std::string YamlDescription::normalize(std::string_view text) {
    try {
        return write_yaml(YAML::Load(std::string(text)));
    } catch (const YAML::Exception&) {
        return std::string(text);
    }
}

}  // namespace zantibrel
