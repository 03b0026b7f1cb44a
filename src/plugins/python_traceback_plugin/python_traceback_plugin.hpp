#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/plugin_interface/plugin.hpp"
#include "plugins/plugin_support/plugin_config.hpp"

namespace zantibrel {

// Python tracebacks: further tracebacks of a type already seen become one
// numbered line each with a summary of the types, or a deep stack is cut
// after its first frames, or a chain of "During handling" markers is folded;
// then every traceback's header, frame and exception lines become "$PY|"
// compact lines, which the restore turns back into traceback lines.
class PythonTracebackPlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "python_traceback";
    static constexpr std::uint8_t PRIORITY = 80;
    static constexpr bool LENGTH_GUARDED = true;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    Detection detect(const SliceInput& slice) const override;
    DetectLiterals detect_literals() const override;
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context, PluginScratch& scratch,
                                         Arena& arena) const override;
    RestoreDescription restore_description() const override;
    std::optional<std::string> decompress(std::string_view text, const Dictionary& dict) const override;
    // Takes a PluginConfig record and keeps it; nothing reads it.
    std::optional<std::string> configure(const std::any& config) override;

    const std::optional<PluginConfig>& config() const { return config_; }

private:
    std::optional<PluginConfig> config_;
};

// The three roads; each rewrites the text line by line, every line ending
// with a line feed.
// Every traceback of a type already seen becomes "[DUPLICATE] Similar ..."
// and a summary of the exception types closes the text.
std::string dedupe_similar_exceptions(std::string_view text);
// Each traceback keeps its first 15 frame lines; "[STACK] ..." stands for the rest.
std::string truncate_deep_stack(std::string_view text);
// The first "During handling" marker stays, the second becomes "[CHAINED] ...",
// later ones are dropped.
std::string compress_chained_exceptions(std::string_view text);

// The header, frame and exception lines of every traceback as compact lines.
std::string write_traceback_compact_lines(std::string_view text, const PluginContext& context);

}  // namespace zantibrel
