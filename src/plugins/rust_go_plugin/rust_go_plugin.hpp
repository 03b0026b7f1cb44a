#pragma once

#include <string>
#include <span>
#include <string_view>

#include "core/plugin_interface/plugin.hpp"

namespace zantibrel {

// Console output of the Rust and Go toolchains: cargo "Compiling" runs
// folded, cargo test and go test blocks made summaries with their failures,
// the files of rustc locations and Go frames made placeholders, and rustc
// error codes counted in one "[ERROR_STATS]" line that leads each distinct
// error and its first location. The restore puts the files back.
class RustGoPlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "rust_go";
    static constexpr std::uint8_t PRIORITY = 185;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    Detection detect(const SliceInput& slice) const override;
    DetectLiterals detect_literals() const override;
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context,
                                         PluginScratch& scratch, Arena& arena) const override;
    RestoreDescription restore_description() const override;
    std::optional<std::string> decompress(std::string_view text, const Dictionary& dict) const override;
    std::vector<std::string_view> delegate_plugins() const override { return {"smart_path"}; }
};

// The whole compaction of one slice.
std::string apply_advanced_compression(std::string_view text, const PluginContext& context);

// The "[ERROR_STATS]" line of the slice's rustc error codes, then each
// distinct error headline with its first location line; empty without codes.
std::string extract_error_code_stats(std::span<const std::string_view> lines, const PluginContext& context);

}  // namespace zantibrel
