#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/plugin_interface/plugin.hpp"

namespace zantibrel {

// Console logs of CI runners: the first line, a summary of provider, status
// and counts, the steps worth reading and the first error. Before slicing it
// takes the runner's time stamps and Jenkins' "[Pipeline] " off every line,
// so every plugin sees the lines the tools printed.
class CiLogPlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "ci_log";
    static constexpr std::uint8_t PRIORITY = 40;
    static constexpr bool LENGTH_GUARDED = true;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    Detection detect(const SliceInput& slice) const override;
    DetectLiterals detect_literals() const override;
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context,
                                         PluginScratch& scratch, Arena& arena) const override;
    RestoreDescription restore_description() const override;
    std::optional<std::string> decompress(std::string_view text, const Dictionary& dict) const override;
    std::optional<std::string> preprocess(std::string_view input) const override;
};

// The whole compaction of one slice of a CI log.
std::string compact_ci_log(std::string_view text);

// The text with the runner time stamp and then "[Pipeline] " taken off the
// start of every line, or none when no line had either.
std::optional<std::string> strip_runner_prefixes(std::string_view text);

}  // namespace zantibrel
