// The access report's routine, scan and burst lines.
#include "plugins/web_log_plugin/access_v3_lines.hpp"

#include <algorithm>

#include "base/utils/line_rules.hpp"

namespace zantibrel::web_log {

namespace {

// Turns the groups gathered by the report's collection into text lines appended to one output
// string. Routines are ranked here by count and filtered before they are written; scans and bursts
// are taken in the order the caller gives them, and only the list's head is written. Addresses and
// user agents go through token tables that must be built beforehand. The scan and burst renderers
// read the first record of a group as speaking for all of it, so groups must not be empty.
constexpr std::size_t kRoutineLines = 8;
constexpr std::size_t kScanLines = 5;
constexpr std::size_t kBurstLines = 5;
constexpr std::size_t kScanSampleRoutes = 8;

// A plain routine seen once says nothing a reader needs; health checks,
// assets and bots are worth a line even once.
bool worth_a_line(const AccessRoutine& routine) { return routine.kind != "routine" || routine.count >= 2; }

// The times of the first and last record in input order, not the earliest and latest, so a log
// written out of order gives a window that may run backwards. An empty group would make front()
// and back() undefined.
std::string window_of(const AccessRecordRefs& records) {
    std::string window(records.front()->time);
    window += "..";
    window += records.back()->time;
    return window;
}

// The set iterates in bytewise order, so the sample is the first eight routes by name, not the
// first eight requested. The views stay valid because the set outlives the join.
std::string render_scan_target_sample(const std::set<std::string>& routes) {
    std::vector<std::string_view> sample;
    for (const std::string& route : routes) {
        if (sample.size() == kScanSampleRoutes) break;
        sample.push_back(route);
    }
    return join_with(sample, ",");
}

std::string render_access_scan_line(const ScanCandidate& candidate, const AccessTokens& ip_tokens,
                                    const AccessTokens& ua_tokens) {
    // Scan groups are keyed by address and user agent, so any record gives both.
    const AccessRecord& first = *candidate.records.front();
    // The targets field counts requests, not distinct routes: 12 requests over 4 routes print
    // targets=12 and a sample of 4.
    return "!$W|SCAN|source=" + token_ref(first.ip, ip_tokens) + "|ua=" + token_ref(first.ua, ua_tokens) +
           "|window=" + window_of(candidate.records) + "|targets=" + std::to_string(candidate.records.size()) +
           "|sample=" + render_scan_target_sample(candidate.routes) + "\n";
}

std::set<std::string_view> collect_burst_ips(const AccessRecordRefs& records) {
    std::set<std::string_view> ips;
    for (const AccessRecord* record : records) ips.insert(record->ip);
    return ips;
}

std::string render_access_burst_line(const AccessRecordRefs& records, const AccessTokens& ip_tokens) {
    const AccessRecord& first = *records.front();
    // The set drops repeats, so ten failures from two addresses print count=10 and ips=2.
    const std::set<std::string_view> ips = collect_burst_ips(records);
    std::string line = "!$W|BURST|";
    line += first.status;
    line += ' ';
    line += status_reason(first.status);
    line += '|';
    line += first.method;
    line += ' ';
    // The group was keyed by status, method and route, so the route made again from the first
    // record's path holds for every record.
    line += normalize_route(first.path) + "|window=" + window_of(records) + "|count=" + std::to_string(records.size()) +
            "|ips=" + std::to_string(ips.size()) + "|sample_ip=" + token_set_ref(ips, ip_tokens) + "\n";
    return line;
}

}  // namespace

std::string render_routine_avg_ms(const AccessRoutine& routine) {
    // Guards the division: a routine with no timed record has no average, which is not the same as
    // an average of 0.
    if (routine.timed_count == 0) return "-";
    // Divides by the timed records, not by the routine's count, and drops the fraction: 10 ms over
    // 3 timed records prints 3.
    return std::to_string(routine.total_ms / routine.timed_count);
}

std::string render_access_routine_line(const AccessRoutine& routine, const AccessTokens& ip_tokens,
                                       const AccessTokens& ua_tokens) {
    std::string line = "$W|ROUTINE|kind=";
    line += routine.kind;
    line += '|';
    line += routine.status;
    line += ' ';
    line += status_reason(routine.status);
    line += '|';
    line += routine.method;
    line += ' ';
    line += routine.route;
    line += "|count=" + std::to_string(routine.count);
    line += "|ips=" + token_set_ref(routine.ips, ip_tokens);
    line += "|ua=" + token_set_ref(routine.uas, ua_tokens);
    line += "|avg_ms=" + render_routine_avg_ms(routine) + "\n";
    return line;
}

void emit_access_routines(std::string& out, const RoutineGroups& routines, const AccessTokens& ip_tokens,
                          const AccessTokens& ua_tokens) {
    using Keyed = std::pair<std::string_view, const AccessRoutine*>;
    // The entries point into the routine table and view its keys, so the table must not change
    // until the lines are written.
    std::vector<Keyed> sorted;
    sorted.reserve(routines.size());
    for (const auto& [key, routine] : routines) sorted.emplace_back(key, &routine);
    // Busiest first, then by kind and route; the key, unique, settles the
    // rest, so that the lines depend on the input only.
    std::sort(sorted.begin(), sorted.end(), [](const Keyed& a, const Keyed& b) {
        if (a.second->count != b.second->count) return a.second->count > b.second->count;
        if (a.second->kind != b.second->kind) return a.second->kind < b.second->kind;
        if (a.second->route != b.second->route) return a.second->route < b.second->route;
        return a.first < b.first;
    });
    std::size_t written = 0;
    for (const Keyed& keyed : sorted) {
        if (written == kRoutineLines) break;
        const AccessRoutine& routine = *keyed.second;
        // A skipped routine uses up none of the eight lines, since only written ones are counted.
        if (!worth_a_line(routine)) continue;
        out += render_access_routine_line(routine, ip_tokens, ua_tokens);
        ++written;
    }
}

void emit_access_scans(std::string& out, const std::vector<ScanCandidate>& candidates, const AccessTokens& ip_tokens,
                       const AccessTokens& ua_tokens) {
    // Candidates come in key order, so the cut keeps the five lowest keys, not the five largest
    // groups.
    const std::size_t shown = std::min(kScanLines, candidates.size());
    for (std::size_t i = 0; i < shown; ++i) out += render_access_scan_line(candidates[i], ip_tokens, ua_tokens);
}

void emit_access_bursts(std::string& out, const std::vector<const AccessRecordRefs*>& candidates,
                        const AccessTokens& ip_tokens) {
    // Burst keys begin with the status, so when more than five qualify, those of status 500 are
    // kept ahead of those of 502.
    const std::size_t shown = std::min(kBurstLines, candidates.size());
    for (std::size_t i = 0; i < shown; ++i) out += render_access_burst_line(*candidates[i], ip_tokens);
}

}  // namespace zantibrel::web_log
