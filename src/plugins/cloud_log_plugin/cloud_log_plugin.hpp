// The cloud_log plugin: output of cloud provider log tools read into cloud records.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/utils/line_pieces.hpp"
#include "plugins/plugin_support/plugin_of.hpp"

namespace zantibrel {

// Output of cloud provider log tools (echoed log commands, console tables,
// CSV exports, JSON envelopes, time-stamped lines) read into cloud records.
// Before slicing, a chunk of such output has its records cut to their
// messages in place; a slice of records becomes grouped access lines or
// de-duplicated record lines. Nothing is restored.
struct CloudLogDescription {
    static constexpr std::string_view NAME = "cloud_log";
    static constexpr std::uint8_t PRIORITY = 41;
    static constexpr bool LENGTH_GUARDED = true;

    // Command, structured-field and table hints plus the share of the first
    // lines that read as records; matched from 0.35.
    static Detection detect(const SliceInput& slice);
    static DetectLiterals detect_literals();
    static std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context);
    // A chunk of cloud tool output with its records cut to their messages,
    // every line in its place; none when the chunk is no such output or
    // nothing would change.
    static std::optional<std::string> preprocess(std::string_view input);
};
using CloudLogPlugin = PluginOf<CloudLogDescription>;

namespace cloud_log {

// Half the share of the first 12 non-blank lines that read as records or
// CSV headers: the part of the detection score that parses. `lines` are the
// pieces of the text.
float detect_parse_ratio_score(LinePieceView lines);

// The records of a CSV export with multi-line quoted fields as the meta line
// and the record lines; none when the text is no such export.
std::optional<std::string> render_multiline_csv_records(std::string_view text);

// The compacted slice text before the length guard: grouped access lines,
// or a meta line with the record lines; the text itself when it holds no
// record.
std::string compress_cloud_records(std::string_view text);

}  // namespace cloud_log

}  // namespace zantibrel
