// InfraToolPluginOf: the plugin shape the infrastructure tools share, from each tool's description.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/plugin_interface/plugin.hpp"
#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/infra_tools_common/infra_tools_common.hpp"

namespace zantibrel {

// What one infrastructure tool says of itself: the shape its plugin shares
// with the others is a keyword test as detect, one road from the tool's
// compactor to the output, and the shared restore.
struct InfraTool {
    std::string_view name;
    // The lower-case words that mark the tool's output, in test order.
    std::span<const std::string_view> keywords;
    // The keywords that count only where they open a line (after its
    // indentation, a bare prompt and an "INFO: " tag): in prose they are words.
    std::span<const std::string_view> line_opening_keywords;
    // Whether a slice holding a keyword is the tool's output by its lines;
    // null for a tool whose keywords occur only in its own output.
    bool (*reads_as_tool_output)(const SliceInput& slice);
    std::string (*compact)(std::string_view text, const PluginContext& context);
    // Whether the compactor reads a trimmed line as its tool's own text;
    // null where no line is, so only what the compaction keeps as it stands
    // counts as read.
    OwnedLineTest owns_line;
};

Detection detect_infra_tool_output(const InfraTool& tool, const SliceInput& slice);
// Whether the text holds the keyword as detect counts a tool's keywords:
// anywhere, in any letter case, or, for one of `line_opening_keywords`, where
// it opens a line.
bool holds_tool_keyword(std::span<const std::string_view> line_opening_keywords, std::string_view text,
                        std::string_view word);
DetectLiterals infra_tool_detect_literals(const InfraTool& tool);
// ANSI codes stripped, the compactor, a dropped error line put back, the
// error lines of other tools that the compactor passed over kept, and the
// slice as it came whenever that is shorter. Never declines.
std::optional<PluginOutput> compress_infra_tool_output(const InfraTool& tool, const SliceInput& slice,
                                                       const PluginContext& context);

// The description of one tool's plugin, from a Tool that names it (NAME,
// PRIORITY), lists its KEYWORDS and gives its compactor as
// `compact(text, context)`; it may add LINE_OPENING_KEYWORDS, those of its
// keywords that count only where they open a line, and
// `reads_as_tool_output(slice)`, a test of its lines. A tool whose compactor
// rewrites or folds lines that hold an error word names them as
// `owns_line(trimmed_line)`. Each tool is a type of its own.
template <class Tool>
struct InfraToolDescription {
    static constexpr std::string_view NAME = Tool::NAME;
    static constexpr std::uint8_t PRIORITY = Tool::PRIORITY;
    static constexpr bool LENGTH_GUARDED = true;
    using Restore = SharedPlaceholderRestore;

    static Detection detect(const SliceInput& slice) { return detect_infra_tool_output(kTool, slice); }
    static DetectLiterals detect_literals() { return infra_tool_detect_literals(kTool); }
    static std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context) {
        return compress_infra_tool_output(kTool, slice, context);
    }

private:
    static constexpr InfraTool kTool = [] {
        InfraTool tool{NAME, Tool::KEYWORDS, {}, nullptr, &Tool::compact, nullptr};
        if constexpr (requires { Tool::LINE_OPENING_KEYWORDS; })
            tool.line_opening_keywords = Tool::LINE_OPENING_KEYWORDS;
        if constexpr (requires { &Tool::reads_as_tool_output; })
            tool.reads_as_tool_output = &Tool::reads_as_tool_output;
        if constexpr (requires { &Tool::owns_line; }) tool.owns_line = &Tool::owns_line;
        return tool;
    }();
};

template <class Tool>
using InfraToolPluginOf = PluginOf<InfraToolDescription<Tool>>;

}  // namespace zantibrel
