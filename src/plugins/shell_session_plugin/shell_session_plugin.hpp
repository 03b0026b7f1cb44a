// The shell session plugin (`ShellSessionDescription`): a transcript as one Text token per command.
#pragma once

#include <array>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"

namespace zantibrel {

// Terminal transcripts: one Text token per command, so that each command's
// output reaches, through delegation, the plugin of the tool that wrote it.
// Counted, masked and dropped lines are gone, so nothing is restored.
struct ShellSessionDescription {
    static constexpr std::string_view NAME = "shell_session";
    static constexpr std::uint8_t PRIORITY = 200;
    static constexpr std::array<std::string_view, 8> DELEGATES = {
        "rust_go", "git_diff", "kubernetes_docker", "pytest", "nodejs", "terraform", "maven", "bazel"};

    // A loose, low claim for any slice holding a prompt-like mark.
    static Detection detect(const SliceInput& slice);
    static DetectLiterals detect_literals();
    static std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context);
};
using ShellSessionPlugin = PluginOf<ShellSessionDescription>;

}  // namespace zantibrel
