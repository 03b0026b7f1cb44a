/*
 * Decides whether a slice holds paths, replaces them with placeholders and expands those again
 * from a dictionary. The confidence is the same for both answers of detect, so only the flag tells
 * them apart.
 */
#include "plugins/smart_path_plugin/smart_path_plugin.hpp"

#include "core/dictionary_engine/dictionary_expansion.hpp"
#include "core/path_compressor/path_compressor.hpp"
#include "core/utils/path_separator.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"

namespace zantibrel {

namespace {

constexpr float kConfidence = 0.9f;

}  // namespace

Detection SmartPathPlugin::detect(const SliceInput& slice) const {
    return {contains_path_separator(slice.text()), kConfidence};
}

std::optional<PluginOutput> SmartPathPlugin::compress(const SliceInput& slice, PluginContext& context,
                                                      PluginScratch& /*scratch*/, Arena& arena) const {
    const MaybeOwnedText compressed = compress_paths_in_text(slice.text(), context, &arena);
    // Copied into a string of its own, so the output does not depend on what backs `compressed`.
    return text_output(NAME, std::string(compressed.text()));
}

std::optional<std::string> SmartPathPlugin::decompress(std::string_view text, const Dictionary& dict) const {
    // Every placeholder starts with "$".
    if (text.find('$') == std::string_view::npos) return std::nullopt;
    return expand(dict, text);
}

}  // namespace zantibrel
