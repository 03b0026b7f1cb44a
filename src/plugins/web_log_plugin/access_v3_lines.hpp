// The access report's routine, scan and burst lines.
#pragma once

#include <string>
#include <vector>

#include "plugins/web_log_plugin/access_v3_report.hpp"
#include "plugins/web_log_plugin/access_v3_tokens.hpp"

namespace zantibrel::web_log {

// Up to eight "$W|ROUTINE|" lines, busiest shapes first; a plain routine
// seen once is not worth a line.
void emit_access_routines(std::string& out, const RoutineGroups& routines, const AccessTokens& ip_tokens,
                          const AccessTokens& ua_tokens);
std::string render_access_routine_line(const AccessRoutine& routine, const AccessTokens& ip_tokens,
                                       const AccessTokens& ua_tokens);
std::string render_routine_avg_ms(const AccessRoutine& routine);

// Up to five "!$W|SCAN|" lines, then up to five "!$W|BURST|" lines, in key order.
void emit_access_scans(std::string& out, const std::vector<ScanCandidate>& candidates, const AccessTokens& ip_tokens,
                       const AccessTokens& ua_tokens);
void emit_access_bursts(std::string& out, const std::vector<const AccessRecordRefs*>& candidates,
                        const AccessTokens& ip_tokens);

}  // namespace zantibrel::web_log
