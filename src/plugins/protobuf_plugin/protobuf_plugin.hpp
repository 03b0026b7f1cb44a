#pragma once

#include <string>
#include <string_view>

#include "plugins/infra_tools_common/infra_tool_plugin.hpp"

namespace zantibrel {

// Protocol-buffer compiler output: the first line, the error and warning
// counts, every error and the first warnings in a short form with the file
// as a placeholder, and other failure lines.
class ProtobufPlugin final : public InfraToolPlugin {
public:
    static constexpr std::string_view NAME = "protobuf";
    static constexpr std::uint8_t PRIORITY = 96;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }

protected:
    const InfraToolKeywords& keywords() const override;
    std::string compact(std::string_view text, const PluginContext& context) const override;
};

// The whole compaction of a compiler run; each diagnostic's file becomes a
// path placeholder through the context's dictionary manager, when it has one.
std::string compact_protobuf(std::string_view text, const PluginContext& context);

}  // namespace zantibrel
