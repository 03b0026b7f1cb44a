// The access-line rewrite: each access or error line as a "$W|A|" or "$W|E|" line, and its restore.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/plugin_interface/plugin_context.hpp"
#include "plugins/web_log_plugin/common_log_line.hpp"
#include "plugins/web_log_plugin/rewrite_values.hpp"
#include "result/dictionary.hpp"

namespace zantibrel::web_log {

// The line rewrite: every combined-log line as a "$W|A|" line (address and
// user agent through the context's macros, the path through its path
// tokens), every nginx error line as a "$W|E|" line, every other line as it
// is; each piece ends with a line feed. A combined line whose time, path or
// referer holds "|" stays as it is, since the restore could not tell its
// fields apart.
std::string rewrite_access_lines(std::string_view text, const PluginContext& context);
// The rewrite of one line (without its ending), from its combined reading.
void append_rewritten_line(std::string& out, const CombinedReading& reading, RewriteValues& values);
// The length of that rewrite, with the same values interned: a second
// rewrite of the line interns nothing more and gives the same placeholders.
std::size_t rewritten_line_size(const CombinedReading& reading, RewriteValues& values);

// The combined-log or nginx error line of one "$W|A|"/"$W|E|" line (without
// its line ending), or none when the line is neither or has too few fields.
std::optional<std::string> restore_access_line(std::string_view line, const Dictionary& dict);

// The text with its "$W|A|"/"$W|E|" lines restored and every line ending in
// one line feed. None ("unchanged") when no line carries either marker, the
// text holds no carriage return and it ends with a line feed, as the
// restore would give it back byte for byte.
std::optional<std::string> restore_access_lines(std::string_view text, const Dictionary& dict);

}  // namespace zantibrel::web_log
