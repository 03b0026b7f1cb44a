// The NDJSON plugin (`NdjsonDescription`): newline-delimited JSON, go test streams made per-package reports.
#pragma once

#include <string>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"
#include "plugins/ndjson_plugin/types.hpp"

namespace zantibrel {

// Newline-delimited JSON: a "go test -json" stream becomes a per-package
// report, the lines that are no events before and after it as written; any
// other stream keeps each service's first and last five lines around a count
// of the lines left out, another tool's lines among them as written. Its
// restore puts "$M" and "$P" placeholders back.
struct NdjsonDescription {
    static constexpr std::string_view NAME = "ndjson";
    static constexpr std::uint8_t PRIORITY = 145;
    static constexpr bool LENGTH_GUARDED = true;
    static constexpr std::string_view CONFIG_REFUSAL = "Invalid config";

    NdjsonConfig config;

    static Detection detect(const SliceInput& slice);
    static DetectLiterals detect_literals() { return {{"{"}, {}}; }
    std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context) const;
    static RestoreDescription restore_description();
    static std::optional<std::string> decompress(std::string_view text, const Dictionary& dict);
};
using NdjsonPlugin = PluginOf<NdjsonDescription>;

// More than ten lines: per service (`service_starts`), where it has more
// than ten lines of its own (records and blank lines), the first five of
// them, the records between that report an error, each run of the others as
// "... {n} lines truncated ...", the last five; another tool's line as
// written where it stands; joined without a final line feed. Else the text
// itself.
std::string compress_generic_ndjson(std::string_view text);

// The report of a go test event stream, the other tools' lines met before
// its first event standing before it and the others after it.
std::string summarize_go_test_stream(std::string_view text, const PluginContext& context, const NdjsonConfig& config);

}  // namespace zantibrel
