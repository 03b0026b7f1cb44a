#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/plugin_interface/plugin.hpp"

namespace zantibrel {

// xcodebuild logs: build steps, tool calls, cd and response-file lines become
// "$XC|…" lines whose paths are placeholders, and come back on restore; runs
// of compiler probes against /dev/null are only counted.
class XcodeLogPlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "xcode_log";
    static constexpr std::uint8_t PRIORITY = 195;
    static constexpr bool LENGTH_GUARDED = true;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    Detection detect(const SliceInput& slice) const override;
    DetectLiterals detect_literals() const override;
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context,
                                         PluginScratch& scratch, Arena& arena) const override;
    RestoreDescription restore_description() const override;
    std::optional<std::string> decompress(std::string_view text, const Dictionary& dict) const override;
    std::vector<std::string_view> delegate_plugins() const override { return {"smart_path"}; }
    std::string normalize(std::string_view text) const override;
};

// Every line of the text, compacted where a rule applies, each followed by a
// line feed.
std::string compact_xcode_log(std::string_view text, const PluginContext& context);

}  // namespace zantibrel
