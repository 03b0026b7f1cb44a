#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/plugin_interface/plugin.hpp"
#include "plugins/infra_tools_common/infra_tools_common.hpp"

namespace zantibrel {

// The shape the infrastructure tool plugins share: a keyword test as detect,
// one road from the tool's compactor to the output, and the shared restore.
// A plugin supplies its name, priority, keywords and compactor; it holds no
// state.
class InfraToolPlugin : public Plugin {
public:
    static constexpr bool LENGTH_GUARDED = true;

    Detection detect(const SliceInput& slice) const final;
    DetectLiterals detect_literals() const final;
    // ANSI codes stripped, the compactor, a dropped error line put back, the
    // error lines of other tools that the compactor passed over kept, and the
    // slice as it came whenever that is shorter. Never declines.
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context, PluginScratch& scratch,
                                         Arena& arena) const final;
    RestoreDescription restore_description() const final;
    std::optional<std::string> decompress(std::string_view text, const Dictionary& dict) const final;

protected:
    // The lower-case words that mark the tool's output, in test order.
    virtual std::span<const std::string_view> keywords() const = 0;
    // The keywords that count only where they open a line (after its
    // indentation, a bare prompt and an "INFO: " tag): in prose they are words.
    virtual std::span<const std::string_view> line_opening_keywords() const { return {}; }
    // Whether a slice holding a keyword is the tool's output by its lines;
    // a tool whose keywords also occur in prose reads the lines.
    virtual bool reads_as_tool_output(std::string_view /*text*/) const { return true; }
    virtual std::string compact(std::string_view text, const PluginContext& context) const = 0;
    // Whether the compactor reads a trimmed line as its tool's own text; by
    // default no line is, so only what the compaction keeps as it stands
    // counts as read.
    virtual OwnedLineTest owned_line_test() const;
};

// The plugin of one tool, from a description that names it (NAME, PRIORITY),
// lists its KEYWORDS and gives its compactor as `compact(text, context)`;
// it may add LINE_OPENING_KEYWORDS, those of its keywords that count only
// where they open a line, and `reads_as_tool_output(text)`, a test of its lines.
// A tool whose compactor rewrites or folds lines that hold an error word
// names them as `owns_line(trimmed_line)`.
// Each tool is a type of its own.
template <class Tool>
class InfraToolPluginOf final : public InfraToolPlugin {
public:
    static constexpr std::string_view NAME = Tool::NAME;
    static constexpr std::uint8_t PRIORITY = Tool::PRIORITY;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }

protected:
    std::span<const std::string_view> keywords() const override { return Tool::KEYWORDS; }
    std::span<const std::string_view> line_opening_keywords() const override {
        if constexpr (requires { Tool::LINE_OPENING_KEYWORDS; }) {
            return Tool::LINE_OPENING_KEYWORDS;
        } else {
            return {};
        }
    }
    bool reads_as_tool_output(std::string_view text) const override {
        if constexpr (requires { Tool::reads_as_tool_output(text); }) {
            return Tool::reads_as_tool_output(text);
        } else {
            return true;
        }
    }
    std::string compact(std::string_view text, const PluginContext& context) const override {
        return Tool::compact(text, context);
    }
    OwnedLineTest owned_line_test() const override {
        if constexpr (requires(std::string_view line) { Tool::owns_line(line); }) {
            return &Tool::owns_line;
        } else {
            return InfraToolPlugin::owned_line_test();
        }
    }
};

}  // namespace zantibrel
