// The syslog plugin (`SyslogDescription`): BSD syslog lines as compact "$SYS|" lines.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "plugins/plugin_support/plugin_of.hpp"

namespace zantibrel {

// BSD syslog lines become "$SYS|time|host|process|pid|message" lines with
// long host and process names as placeholders, so a log repeating a few
// long names shrinks; its restore turns them back into syslog lines.
struct SyslogDescription {
    static constexpr std::string_view NAME = "syslog";
    static constexpr std::uint8_t PRIORITY = 160;
    static constexpr bool LENGTH_GUARDED = true;
    static constexpr std::array<std::string_view, 1> DELEGATES = {"smart_path"};

    // Matched when at least half of the first five lines are syslog lines.
    static Detection detect(const SliceInput& slice);
    // Every syslog line holds a time of day.
    static DetectLiterals detect_literals() { return {{":"}, {}}; }
    static std::optional<PluginOutput> compress(const SliceInput& slice, const PluginContext& context);
    static RestoreDescription restore_description();
    static std::optional<std::string> decompress(std::string_view text, const Dictionary& dict);
};
using SyslogPlugin = PluginOf<SyslogDescription>;

// Each syslog line of the text as a "$SYS|" line (host and process through
// the context's macros), every other line as it is; every line ends with a
// line feed. Not length-guarded.
std::string compact_syslog_lines(std::string_view text, const PluginContext& context);

// The syslog line of one "$SYS|" line, or the line itself when it does not
// split into the marker and five fields.
std::string restore_syslog_line(std::string_view line, const Dictionary& dict);

}  // namespace zantibrel
