#pragma once

#include <string>
#include <string_view>

#include "core/plugin_interface/plugin.hpp"
#include "plugins/ndjson_plugin/types.hpp"

namespace zantibrel {

// Newline-delimited JSON: a "go test -json" stream becomes a per-package
// report, any other stream keeps its first and last five lines around a
// count of the lines left out. Its restore puts "$M" and "$P" placeholders
// back.
class NdjsonPlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "ndjson";
    static constexpr std::uint8_t PRIORITY = 145;
    static constexpr bool LENGTH_GUARDED = true;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    Detection detect(const SliceInput& slice) const override;
    DetectLiterals detect_literals() const override { return {{"{"}, {}}; }
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context,
                                         PluginScratch& scratch, Arena& arena) const override;
    RestoreDescription restore_description() const override;
    std::optional<std::string> decompress(std::string_view text, const Dictionary& dict) const override;
    // Takes a whole NdjsonConfig; refuses anything else.
    std::optional<std::string> configure(const std::any& config) override;

    const NdjsonConfig& config() const { return config_; }

private:
    NdjsonConfig config_;
};

// More than ten lines: the first five, "... {n} lines truncated ...", the
// last five, joined without a final line feed; else the text itself.
std::string compress_generic_ndjson(std::string_view text);

// The report of a go test event stream.
std::string summarize_go_test_stream(std::string_view text, const PluginContext& context, const NdjsonConfig& config);

}  // namespace zantibrel
