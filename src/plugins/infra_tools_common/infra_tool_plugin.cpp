// The infrastructure tool plugins' shared detect and detect literals.

#include "plugins/infra_tools_common/infra_tool_plugin.hpp"

#include <algorithm>

#include "base/utils/text_search.hpp"
#include "plugins/infra_tools_common/infra_tools_common.hpp"
#include "plugins/plugin_support/plugin_text_output.hpp"

namespace zantibrel {

namespace {

// Equal for the eight tools, so among them registry order decides.
constexpr float kConfidence = 0.9f;

}  // namespace

bool holds_tool_keyword(std::span<const std::string_view> line_opening_keywords, std::string_view text,
                        std::string_view word) {
    // The plain search goes first, so lines are examined one by one only for a word the text
    // holds.
    if (!contains_ignoring_ascii_case(text, word)) return false;
    // Words are compared letter for letter here, so a line-opening keyword must be spelled exactly
    // as in the tool's keywords, or it counts anywhere.
    return std::find(line_opening_keywords.begin(), line_opening_keywords.end(), word) == line_opening_keywords.end() ||
           some_line_opens_with(text, word);
}

Detection detect_infra_tool_output(const InfraTool& tool, const SliceInput& slice) {
    const bool found = std::any_of(tool.keywords.begin(), tool.keywords.end(), [&](std::string_view word) {
        return holds_tool_keyword(tool.line_opening_keywords, slice.text(), word);
    });
    // The tool's own line test runs only once a keyword is found; where it is null, the keyword
    // alone decides.
    return {found && (tool.reads_as_tool_output == nullptr || tool.reads_as_tool_output(slice)), kConfidence};
}

DetectLiterals infra_tool_detect_literals(const InfraTool& tool) {
    return {{}, {tool.keywords.begin(), tool.keywords.end()}};
}

std::optional<PluginOutput> compress_infra_tool_output(const InfraTool& tool, const SliceInput& slice,
                                                       const PluginContext& context) {
    // Stands in for a null test, so that no error line is passed over as the tool's own.
    static constexpr OwnedLineTest kNoLine = [](std::string_view) { return false; };
    const std::string_view text = slice.text();
    // This step asks nothing about ownership: when the compaction names no trouble, the input's
    // first error line returns even if the tool owns it. The next step then adds only unowned
    // ones.
    std::string compacted = retain_first_error_line(text, tool.compact(text, context));
    const OwnedLineTest owned = tool.owns_line != nullptr ? tool.owns_line : kNoLine;
    return shorter_text_output(tool.name, text, keep_unowned_error_lines(text, std::move(compacted), owned));
}

}  // namespace zantibrel
