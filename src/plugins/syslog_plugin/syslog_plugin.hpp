#pragma once

#include <string>
#include <string_view>

#include "core/plugin_interface/plugin.hpp"

namespace zantibrel {

// BSD syslog lines become "$SYS|time|host|process|pid|message" lines with
// long host and process names as placeholders, so a log repeating a few
// long names shrinks; its restore turns them back into syslog lines.
class SyslogPlugin final : public Plugin {
public:
    static constexpr std::string_view NAME = "syslog";
    static constexpr std::uint8_t PRIORITY = 160;
    static constexpr bool LENGTH_GUARDED = true;

    std::string_view name() const override { return NAME; }
    std::uint8_t priority() const override { return PRIORITY; }
    // Matched when at least half of the first five lines are syslog lines.
    Detection detect(const SliceInput& slice) const override;
    // Every syslog line holds a time of day.
    DetectLiterals detect_literals() const override { return {{":"}, {}}; }
    std::optional<PluginOutput> compress(const SliceInput& slice, PluginContext& context, PluginScratch& scratch,
                                         Arena& arena) const override;
    RestoreDescription restore_description() const override;
    std::optional<std::string> decompress(std::string_view text, const Dictionary& dict) const override;
    std::vector<std::string_view> delegate_plugins() const override { return {"smart_path"}; }
};

// Each syslog line of the text as a "$SYS|" line (host and process through
// the context's macros), every other line as it is; every line ends with a
// line feed. Not length-guarded.
std::string compact_syslog_lines(std::string_view text, const PluginContext& context);

// The syslog line of one "$SYS|" line, or the line itself when it does not
// split into the marker and five fields.
std::string restore_syslog_line(std::string_view line, const Dictionary& dict);

}  // namespace zantibrel
