// The web log plugin (`WebLogDescription`): access logs as a statistical report or a line rewrite.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"

namespace zantibrel {

// Web access logs in their many forms (text dialects, W3C and CSV under a
// header, JSON objects, wrapped console lines) become either a statistical
// report of their records or "$W|A|"/"$W|E|" lines with the long values as
// placeholders, whichever reads shorter. Only the "$W|A|"/"$W|E|" lines are
// restored; the report is meant to be read as it stands.
struct WebLogDescription {
    static constexpr std::string_view NAME = "web_log";
    static constexpr std::uint8_t PRIORITY = 170;
    static constexpr bool LENGTH_GUARDED = true;
    static constexpr std::array<std::string_view, 1> DELEGATES = {"smart_path"};

    // Matched when at least a quarter of the first 12 lines are access
    // records, header lines or nginx error lines.
    static Detection detect(const SliceInput& slice);
    static DetectLiterals detect_literals();
    static std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context);
    // Every line comes back ending with one line feed, whether or not it was
    // a "$W|A|"/"$W|E|" line: the restore does not know which lines it wrote.
    static RestoreDescription restore_description();
    static std::optional<std::string> decompress(std::string_view text, const Dictionary& dict);
};
using WebLogPlugin = PluginOf<WebLogDescription>;

namespace web_log {

// The report road: the access report of the text's log, up to its last
// record, the lines after it following as written; none when it holds fewer
// than two access records.
std::optional<std::string> compress_access_records(std::string_view text);

// Whether the plugin answers with the report rather than the rewrite: a
// report shorter than the rewrite (`rewrite_size` bytes), or shorter than
// the text while it stands for at least 8 records.
bool access_report_chosen(std::string_view text, const std::optional<std::string>& report, std::size_t rewrite_size);

}  // namespace web_log

}  // namespace zantibrel
