// The smart path plugin: a slice's file-system paths replaced by placeholders, and its modest detect.
#include "plugins/smart_path_plugin/smart_path_plugin.hpp"

#include "core/dictionary_engine/dictionary_expansion.hpp"
#include "core/path_compressor/path_compressor.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"

namespace zantibrel {

namespace {

// Nearly all tool output holds a path, so a path alone says little about the
// kind of text: every plugin that is more than a little sure of its tool wins
// over this one (and then hands its text here to compact the paths), while
// path-bearing text nobody else claims still comes here before generic text.
constexpr float kConfidence = 0.3f;

}  // namespace

Detection SmartPathDescription::detect(const SliceInput& slice) {
    // Two byte searches (memchr) instead of one test per byte: detect only
    // asks whether a separator occurs, not where the first one stands.
    const std::string_view text = slice.text();
    return {text.find('/') != std::string_view::npos || text.find('\\') != std::string_view::npos, kConfidence};
}

std::optional<PluginOutput> SmartPathDescription::compress(const SliceInput& slice, const PluginContext& context,
                                                           PluginScratch& /*scratch*/, Arena& arena) {
    const MaybeOwnedText compressed = compress_paths_in_text(slice.text(), context, &arena);
    return text_output(NAME, std::string(compressed.text()));
}

RestoreDescription SmartPathDescription::restore_description() {
    return RestoreDescription::line_by_line({RestoreKind::placeholder_expansion, {}, {"$"}, false});
}

std::optional<std::string> SmartPathDescription::decompress(std::string_view text, const Dictionary& dict) {
    // Every placeholder starts with "$"; a text none of whose placeholders
    // the dictionary holds comes back unchanged without a copy.
    if (text.find('$') == std::string_view::npos) return std::nullopt;
    return expand_if_changed(dict, text);
}

}  // namespace zantibrel
