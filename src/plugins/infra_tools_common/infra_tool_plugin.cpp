#include "plugins/infra_tools_common/infra_tool_plugin.hpp"

#include <algorithm>

#include "base/utils/ansi.hpp"
#include "base/utils/text_search.hpp"
#include "plugins/infra_tools_common/infra_plugin_decompress.hpp"
#include "plugins/infra_tools_common/infra_tools_common.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"

namespace zantibrel {

namespace {

// Equal for the eight tools, so among them registry order decides.
constexpr float kConfidence = 0.9f;

}  // namespace

Detection InfraToolPlugin::detect(const SliceInput& slice) const {
    const auto words = keywords();
    const auto opening = line_opening_keywords();
    const bool found = std::any_of(words.begin(), words.end(), [&](std::string_view word) {
        if (!contains_ignoring_ascii_case(slice.text(), word)) return false;
        return std::find(opening.begin(), opening.end(), word) == opening.end() ||
               some_line_opens_with(slice.text(), word);
    });
    return {found && reads_as_tool_output(slice.text()), kConfidence};
}

DetectLiterals InfraToolPlugin::detect_literals() const {
    const auto words = keywords();
    return {{}, {words.begin(), words.end()}};
}

std::optional<PluginOutput> InfraToolPlugin::compress(const SliceInput& slice, PluginContext& context,
                                                      PluginScratch& /*scratch*/, Arena& /*arena*/) const {
    const std::string stripped = strip_ansi_codes(slice.text());
    std::string compacted = retain_first_error_line(stripped, compact(stripped, context));
    return shorter_text_output(name(), slice.text(),
                               keep_unowned_error_lines(stripped, std::move(compacted), owned_line_test()));
}

OwnedLineTest InfraToolPlugin::owned_line_test() const {
    return [](std::string_view) { return false; };
}

RestoreDescription InfraToolPlugin::restore_description() const {
    return RestoreDescription::shared_expansion();
}

std::optional<std::string> InfraToolPlugin::decompress(std::string_view text, const Dictionary& dict) const {
    return infra_plugin_decompress(text, dict);
}

}  // namespace zantibrel
