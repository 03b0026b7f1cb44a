// The access report's collection: request shapes, scans and bursts gathered from the records.
#include "plugins/web_log_plugin/access_v3_report.hpp"

#include <algorithm>
#include <charconv>

#include "base/utils/saturating_sum.hpp"
#include "base/utils/text_search.hpp"
#include "plugins/web_log_plugin/access_v3_lines.hpp"
#include "plugins/web_log_plugin/access_v3_tokens.hpp"
#include "plugins/web_log_plugin/memo_by_text.hpp"

namespace zantibrel::web_log {

namespace {

// Gathers one slice's records into routines, scan groups and burst groups, then writes the report
// section built from them. Each record is classed by route and user agent; failed requests go to
// the scan or burst groups where they fit, and other records join a routine. The groups hold
// pointers to the records, so the records must stay in place until the section is written. Scans
// are picked before the address tokens are built, because the tokens take the scanning addresses
// into account, and the dictionary lines precede the lines that use the tokens.
constexpr std::size_t kMinRecords = 24;
constexpr std::size_t kMinScanRecords = 5;
constexpr std::size_t kMinScanRoutes = 4;
constexpr std::uint64_t kMinSensitiveHits = 2;
constexpr std::size_t kMinBurstRecords = 3;

// A route that reads as a health check whatever the user agent.
bool is_health_path(std::string_view route) {
    static constexpr std::string_view kWords[] = {"/health", "/ready", "/live"};
    // Each word opens with "/", so only the route's slashes can begin one.
    for (std::size_t at = route.find('/'); at != std::string_view::npos; at = route.find('/', at + 1)) {
        // A word matches as the beginning of a path segment at any depth, so "/api/healthz" counts
        // through "/health", and "/livestream" counts through "/live".
        if (starts_with_any_ignoring_ascii_case(route.substr(at), kWords)) return true;
    }
    // Unlike the words above, this one must be the whole route: "/ping" counts, "/api/ping" does
    // not.
    return equals_ignoring_ascii_case(route, "/ping");
}

AccessRoutine& join_routine(AccessV3Collection& collection, const AccessRecord& record, std::string_view route,
                            std::string_view kind, std::string& key) {
    // The key holds all four parts that a routine's records share, so the same route with status
    // 200 and 304 makes two routines.
    key.assign(kind).append("|").append(record.status).append("|").append(record.method).append("|").append(route);
    AccessRoutine& routine = entry_for(collection.routine_groups, key);
    // A count of 0 marks an entry that entry_for has just inserted, so the shared fields are set
    // once, by the first record.
    if (routine.count == 0) {
        routine.status = record.status;
        routine.method = record.method;
        routine.route = route;
        routine.kind = kind;
    }
    ++routine.count;
    if (record.duration_ms) {
        // The sum stops at its maximum instead of wrapping, so an overflow cannot turn a huge
        // total into a small average.
        routine.total_ms = saturating_sum(routine.total_ms, *record.duration_ms);
        // Counted apart from the routine's count, since a record without a duration must not pull
        // the average down.
        ++routine.timed_count;
    }
    return routine;
}

// What the kind of a request takes from its route.
struct RouteTraits {
    bool health = false;
    bool is_static = false;
};

RouteTraits route_traits(std::string_view route) { return {is_health_path(route), is_static_route(route)}; }

// routine_kind of a route and a user agent already classed (ua_class).
std::string_view kind_of(const RouteTraits& route, std::string_view agent) {
    // The order of the tests settles overlaps: a bot asking for "/app.js" is static, and a
    // "Health/" agent is health on any route.
    if (route.health || agent.starts_with("Health/")) return "health";
    if (route.is_static) return "static";
    if (agent.starts_with("Bot/")) return "bot";
    return "routine";
}

// The kind of a record's request: each route and each user agent is classed
// once per slice, however many records share it.
class RoutineKinds {
public:
    std::string_view of(std::string_view route, std::string_view ua) {
        return kind_of(routes_.of(route, route_traits), agents_.of(ua, ua_class));
    }

private:
    MemoByText<RouteTraits> routes_;
    MemoByText<std::string_view> agents_;
};

// The distinct values, in bytewise order.
void keep_distinct(std::vector<std::string_view>& values) {
    // std::unique removes only neighbouring equals, so the sort has to come first.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

// The routine the record joins, if any. `key` is a buffer the caller reuses
// for the composite keys.
AccessRoutine* collect_record(AccessV3Collection& collection, RoutineKinds& kinds, const AccessRecord& record,
                              std::string_view route, std::string& key) {
    const std::string_view kind = kinds.of(route, record.ua);
    // The kind is tallied before the status is looked at, so failed requests count in these totals
    // although they join no routine.
    if (kind == "health") ++collection.health_count;
    if (kind == "static") ++collection.static_count;
    if (kind == "bot") ++collection.bot_count;
    const std::string_view status = record.status;
    // front() on an empty status would be undefined. A record without a status skips the error
    // groups and joins a routine.
    if (!status.empty()) {
        if (status == "404" || status == "403") {
            // Keyed by who asks rather than by what is asked, so one client's probes of many
            // routes land in one group.
            key.assign(record.ip).append("|").append(record.ua);
            entry_for(collection.scan_groups, key).push_back(&record);
        }
        if (status.front() == '5') {
            key.assign(record.status).append("|").append(record.method).append("|").append(route);
            entry_for(collection.burst_groups, key).push_back(&record);
        }
        // Every 4xx or 5xx stays out of the routines, also those that joined no group, such as a
        // 401.
        if (status.front() == '4' || status.front() == '5') return nullptr;
    }
    return &join_routine(collection, record, route, kind, key);
}

using RoutineRecord = std::pair<AccessRoutine*, const AccessRecord*>;

// Each routine's distinct addresses and agents. The values of a routine go
// into vectors sized once by its count: grown one record at a time they
// cost an allocation at each doubling, for every routine of every slice.
void gather_routine_values(AccessV3Collection& collection, const std::vector<RoutineRecord>& joined) {
    // Runs once all records are collected, as only then is each count final. The joined list holds
    // one entry per counted record, so the pushes below never outgrow the reserved space.
    for (auto& [routine_key, routine] : collection.routine_groups) {
        routine.ips.reserve(routine.count);
        routine.uas.reserve(routine.count);
    }
    // The routine pointers were taken while the table was still growing, so they rely on a table
    // whose entries stay put on insertion, as those of std::unordered_map do.
    for (const auto& [routine, record] : joined) {
        routine->ips.push_back(record->ip);
        routine->uas.push_back(record->ua);
    }
    for (auto& [routine_key, routine] : collection.routine_groups) {
        keep_distinct(routine.ips);
        keep_distinct(routine.uas);
    }
}

std::optional<ScanCandidate> scan_candidate(const AccessRecordRefs& group) {
    if (group.size() < kMinScanRecords) return std::nullopt;
    ScanCandidate candidate{group, {}};
    std::uint64_t sensitive = 0;
    for (const AccessRecord* record : group) {
        std::string route = normalize_route(record->path);
        // Counted per record, not per distinct route, so the same sensitive probe sent twice
        // reaches the minimum of two. The test must precede the move below, which empties the
        // route.
        if (is_sensitive_probe(route)) ++sensitive;
        candidate.routes.insert(std::move(route));
    }
    // Either sign is enough: four distinct routes, or two sensitive hits. Five 404s on one
    // ordinary route have neither and give no candidate.
    if (candidate.routes.size() < kMinScanRoutes && sensitive < kMinSensitiveHits) return std::nullopt;
    return candidate;
}

bool has_noise_source(const std::vector<AccessRecord>& records) {
    for (const AccessRecord& record : records) {
        // One record from any of these sources is enough, and the names must match exactly, case
        // included.
        if (record.source == "Envoy" || record.source == "IIS_W3C" || record.source == "CloudFront") return true;
    }
    return false;
}

// One digit after the point, rounded from the exact value of the double with
// halves to even, whatever the process locale says.
std::string one_decimal(double value) {
    char buffer[32];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    return std::string(buffer, written.ptr);
}

}  // namespace

// Besides keeping short slices out of the report, this ensures that the error rate is never
// divided by zero records.
bool should_emit_access_v3(const std::vector<AccessRecord>& records) { return records.size() >= kMinRecords; }

bool is_static_route(std::string_view route) {
    // Each suffix is a "." and bytes without one, so only the part from the
    // last "." can be one.
    const std::size_t dot = route.rfind('.');
    if (dot == std::string_view::npos) return false;
    // For "/app.min.js" the tail is ".js", which matches; for "/v1.2/users" it is ".2/users",
    // which does not.
    const std::string_view tail = route.substr(dot);
    for (const std::string_view suffix :
         {".js", ".css", ".png", ".jpg", ".jpeg", ".gif", ".svg", ".ico", ".map", ".woff", ".woff2"}) {
        if (equals_ignoring_ascii_case(tail, suffix)) return true;
    }
    return false;
}

std::string_view routine_kind(std::string_view route, std::string_view ua) {
    // Gives the same answer as RoutineKinds, but classes the route and agent anew at each call.
    return kind_of(route_traits(route), ua_class(ua));
}

AccessV3Collection collect_access_v3_collection(const std::vector<AccessRecord>& records, const RecordRoutes& routes) {
    AccessV3Collection collection;
    RoutineKinds kinds;
    // One buffer serves all composite keys; each use overwrites it, and entry_for copies it only
    // when it inserts.
    std::string key;
    std::vector<RoutineRecord> joined;
    joined.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Routes are matched to records by index, so they must have been made from this same
        // vector.
        if (AccessRoutine* routine = collect_record(collection, kinds, records[i], routes[i], key)) {
            joined.emplace_back(routine, &records[i]);
        }
    }
    gather_routine_values(collection, joined);
    return collection;
}

std::vector<ScanCandidate> scan_candidates(const AccessV3Collection& collection) {
    std::vector<ScanCandidate> candidates;
    for (const auto& [key, group] : groups_in_key_order(collection.scan_groups, kMinScanRecords)) {
        if (auto candidate = scan_candidate(*group)) candidates.push_back(std::move(*candidate));
    }
    return candidates;
}

std::vector<const AccessRecordRefs*> burst_candidates(const AccessV3Collection& collection) {
    // Points at groups inside the collection, which must outlive the result and stay unchanged.
    std::vector<const AccessRecordRefs*> candidates;
    for (const auto& [key, group] : groups_in_key_order(collection.burst_groups, kMinBurstRecords)) {
        candidates.push_back(group);
    }
    return candidates;
}

std::set<std::string_view> scan_source_ips(const std::vector<ScanCandidate>& candidates) {
    std::set<std::string_view> sources;
    // A scan group has a single address, so its first record gives it. An address scanning under
    // several user agents forms several candidates but appears once here.
    for (const ScanCandidate& candidate : candidates) sources.insert(candidate.records.front()->ip);
    return sources;
}

void emit_access_diag(std::string& out, const AccessV3Collection& collection, const ViewCounts& status_buckets,
                      const std::vector<AccessRecord>& records) {
    const std::uint64_t four = count_of(status_buckets, "4xx");
    const std::uint64_t five = count_of(status_buckets, "5xx");
    // The share of all records that failed, so the records must not be empty. With 24 records, two
    // 4xx and one 5xx give 3 * 100 / 24 = 12.5.
    const double err_rate =
        (static_cast<double>(four) + static_cast<double>(five)) * 100.0 / static_cast<double>(records.size());
    out +=
        "$W|DIAG|err_rate=" + one_decimal(err_rate) + "%|4xx=" + std::to_string(four) + "|5xx=" + std::to_string(five);
    if (has_noise_source(records)) {
        out += "|noise=health:" + std::to_string(collection.health_count) +
               ",static:" + std::to_string(collection.static_count) + ",bot:" + std::to_string(collection.bot_count);
    }
    out += '\n';
}

void append_access_v3_ir(std::string& out, const std::vector<AccessRecord>& records, const RecordRoutes& routes,
                         const AccessSummaryStats& stats) {
    if (!should_emit_access_v3(records)) return;
    const AccessV3Collection collection = collect_access_v3_collection(records, routes);
    // Scans and bursts refer to the collection's groups or records, so the collection is kept to
    // the end of the call.
    const std::vector<ScanCandidate> scans = scan_candidates(collection);
    const std::vector<const AccessRecordRefs*> bursts = burst_candidates(collection);
    const RankedCounts ranked_ips = leading_counts(stats.ips);
    // The agents come as an unordered table and still need ranking, while the addresses in the
    // stats are ranked already.
    const RankedCounts ranked_uas = sorted_counts(stats.uas);
    const AccessTokens ip_tokens = build_ip_tokens(ranked_ips, scan_source_ips(scans));
    const AccessTokens ua_tokens = build_ua_tokens(ranked_uas);
    // The same ranked list goes to the token table and to its dictionary line, so both work from
    // the same entries.
    if (const auto line = render_access_ip_dict_line(ranked_ips, ip_tokens)) out += *line;
    if (const auto line = render_access_ua_dict_line(ranked_uas, ua_tokens)) out += *line;
    emit_access_diag(out, collection, stats.status_buckets, records);
    emit_access_routines(out, collection.routine_groups, ip_tokens, ua_tokens);
    emit_access_scans(out, scans, ip_tokens, ua_tokens);
    emit_access_bursts(out, bursts, ip_tokens);
}

}  // namespace zantibrel::web_log
