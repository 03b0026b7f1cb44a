// The protobuf plugin (`ProtobufTool`): a protoc run compacted to its diagnostics.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "plugins/infra_tools_common/infra_tool_plugin.hpp"

namespace zantibrel {

// The whole compaction of a compiler run; each diagnostic's file becomes a
// path placeholder through the context's dictionary manager, when it has one.
std::string compact_protobuf(std::string_view text, const PluginContext& context);

// Whether some line is the compiler's: "protoc" (or "libprotoc") run as a
// command, a diagnostic of a ".proto" file, or a "Type \"...\"" message.
// "protocol" in a log line is none of these.
bool reads_as_protoc_output(std::string_view text);

// Whether a trimmed line is a compiler diagnostic, which the compaction
// writes again in its short form (every error is kept so).
bool protobuf_owns_line(std::string_view trimmed_line);

// Protocol-buffer compiler output: the first line, the error and warning
// counts, every error and the first warnings in a short form with the file
// as a placeholder, and, where they stood among them, the lines that are not
// the compiler's (failure lines and other tools' lines), trimmed.
struct ProtobufTool {
    static constexpr std::string_view NAME = "protobuf";
    static constexpr std::uint8_t PRIORITY = 96;
    static constexpr std::array<std::string_view, 4> KEYWORDS = {"protoc", ".proto:", "warning: field", "type \""};
    static std::string compact(std::string_view text, const PluginContext& context) {
        return compact_protobuf(text, context);
    }
    static bool reads_as_tool_output(const SliceInput& slice) { return reads_as_protoc_output(slice.text()); }
    static bool owns_line(std::string_view trimmed_line) { return protobuf_owns_line(trimmed_line); }
};
using ProtobufPlugin = InfraToolPluginOf<ProtobufTool>;

}  // namespace zantibrel
