// The Python traceback plugin (`PythonTracebackDescription`): tracebacks deduplicated and cut.
#pragma once

#include <any>
#include <optional>
#include <string>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/plugin_support/plugin_config.hpp"

namespace zantibrel {

// Python tracebacks: further tracebacks of an error already seen become one
// numbered line each with a summary of the types, or a deep stack is cut
// after its first frames, or a chain of "During handling" markers is folded;
// then every traceback's header, frame and exception lines become "$PY|"
// compact lines, which the restore turns back into traceback lines.
struct PythonTracebackDescription {
    static constexpr std::string_view NAME = "python_traceback";
    static constexpr std::uint8_t PRIORITY = 80;
    static constexpr bool LENGTH_GUARDED = true;

    // A PluginConfig record, kept; nothing reads it.
    std::optional<PluginConfig> config;
    static constexpr std::string_view CONFIG_REFUSAL = "Invalid config";

    static Detection detect(const SliceInput& slice);
    static DetectLiterals detect_literals();
    static std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context);
    static RestoreDescription restore_description();
    static std::optional<std::string> decompress(std::string_view text, const Dictionary& dict);
};
using PythonTracebackPlugin = PluginOf<PythonTracebackDescription>;

// The three roads; each rewrites the text line by line, every line ending
// with a line feed.
// Every traceback whose exception line was already read becomes
// "[DUPLICATE] Similar {type} #{nth of the type}: {line}"; one with another
// message stays whole. A traceback ends at its first line that stands at
// its margin's column (past a logger's prefix or a group's bars), its
// exception line where that line reads as one. A summary of the exception
// types closes the text: each exception where Python writes it, at a
// traceback's end or without a traceback (a cause never raised, a group's
// sub-exception), counted once.
std::string dedupe_similar_exceptions(std::string_view text);
// Each traceback keeps its first 15 frame lines; "[STACK] ..." stands for the rest.
std::string truncate_deep_stack(std::string_view text);
// The first "During handling" marker stays, the second becomes "[CHAINED] N
// exceptions ...", N the exceptions the chain's markers of either kind join,
// later ones are dropped.
std::string compress_chained_exceptions(std::string_view text);

// The header, frame and exception lines of every traceback as compact lines.
std::string write_traceback_compact_lines(std::string_view text, const PluginContext& context);

}  // namespace zantibrel
