#pragma once

#include <array>
#include <string>
#include <string_view>

#include "plugins/infra_tools_common/infra_tool_plugin.hpp"

namespace zantibrel {

// The whole compaction of a compiler run; each diagnostic's file becomes a
// path placeholder through the context's dictionary manager, when it has one.
std::string compact_protobuf(std::string_view text, const PluginContext& context);

// Protocol-buffer compiler output: the first line, the error and warning
// counts, every error and the first warnings in a short form with the file
// as a placeholder, and other failure lines.
struct ProtobufTool {
    static constexpr std::string_view NAME = "protobuf";
    static constexpr std::uint8_t PRIORITY = 96;
    static constexpr std::array<std::string_view, 4> KEYWORDS = {"protoc", ".proto:", "warning: field", "type \""};
    static std::string compact(std::string_view text, const PluginContext& context) {
        return compact_protobuf(text, context);
    }
};
using ProtobufPlugin = InfraToolPluginOf<ProtobufTool>;

}  // namespace zantibrel
