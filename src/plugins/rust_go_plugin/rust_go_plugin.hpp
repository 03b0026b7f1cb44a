// The Rust and Go plugin (`RustGoDescription`): cargo and go toolchain output folded and summarised.
#pragma once

#include <array>
#include <string>
#include <span>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"

namespace zantibrel {

// Console output of the Rust and Go toolchains: cargo "Compiling" runs
// folded, cargo test and go test blocks made summaries with their failures,
// the files of rustc locations and Go frames made placeholders, and rustc
// error codes counted in one "[ERROR_STATS]" line over the diagnostics, kept
// in their order with what says nothing counted where it stood. The restore
// puts the files back.
struct RustGoDescription {
    static constexpr std::string_view NAME = "rust_go";
    static constexpr std::uint8_t PRIORITY = 185;
    static constexpr std::array<std::string_view, 1> DELEGATES = {"smart_path"};

    static Detection detect(const SliceInput& slice);
    static DetectLiterals detect_literals();
    static std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context);
    static RestoreDescription restore_description();
    static std::optional<std::string> decompress(std::string_view text, const Dictionary& dict);
};
using RustGoPlugin = PluginOf<RustGoDescription>;

// The whole compaction of one slice.
std::string apply_advanced_compression(std::string_view text, const PluginContext& context);

// The "[ERROR_STATS]" line of the slice's rustc error codes, each counted;
// empty without codes.
std::string extract_error_code_stats(std::span<const std::string_view> lines);

}  // namespace zantibrel
