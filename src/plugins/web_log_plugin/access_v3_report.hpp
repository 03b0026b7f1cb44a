// The access report's collection: request shapes, scans and bursts, and whether the report is written.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "plugins/web_log_plugin/access_report.hpp"

namespace zantibrel::web_log {

// One request shape of the normal traffic: kind, status, method and route.
struct AccessRoutine {
    std::string_view status;  // views into the group's first record
    std::string_view method;
    std::string route;
    std::string_view kind;  // "health", "static", "bot" or "routine"
    std::uint64_t count = 0;
    // Distinct and in bytewise order once the collection is complete; they
    // are gathered once every record has found its routine, one value per
    // record, and sorted once: a node per value in a set cost more.
    std::vector<std::string_view> ips;
    std::vector<std::string_view> uas;
    std::uint64_t total_ms = 0;  // saturates: a duration may already be the largest value
    std::uint64_t timed_count = 0;
};

// One client ("{ip}|{ua}") answered 403/404 often enough, or on probes.
struct ScanCandidate {
    AccessRecordRefs records;  // input order, at least 5
    std::set<std::string> routes;
};

// Routines under "{kind}|{status}|{method}|{route}", hashed: their one
// reader ranks them by count, kind and route, and then by this key.
using RoutineGroups = std::unordered_map<std::string, AccessRoutine, TransparentStringHash, std::equal_to<>>;

// What the dense report needs beside the summary's counts, gathered in one
// pass over the records. Keys are views into the records where they are
// record fields.
struct AccessV3Collection {
    std::uint64_t health_count = 0;
    std::uint64_t static_count = 0;
    std::uint64_t bot_count = 0;
    RecordGroups scan_groups;   // status 403/404, "{ip}|{ua}"
    RecordGroups burst_groups;  // status 5.., "{status}|{method}|{route}"
    RoutineGroups routine_groups;
};

// The dense view between the summary block and the anomaly lines, for 24
// records or more: token legends, the error-rate line, routines, scans and
// bursts. Writes nothing for fewer records. It ranks agents, and reads the
// ranked addresses and the status buckets from the summary of the same
// records.
void append_access_v3_ir(std::string& out, const std::vector<AccessRecord>& records, const RecordRoutes& routes,
                         const AccessSummaryStats& stats);

bool should_emit_access_v3(const std::vector<AccessRecord>& records);
AccessV3Collection collect_access_v3_collection(const std::vector<AccessRecord>& records, const RecordRoutes& routes);

bool is_static_route(std::string_view route);
// "health", "static", "bot" or "routine".
std::string_view routine_kind(std::string_view route, std::string_view ua);

// Scan groups of at least 5 records that walk more than 3 routes or hit
// sensitive ones at least twice, in key order.
std::vector<ScanCandidate> scan_candidates(const AccessV3Collection& collection);
// Burst groups of at least 3 records, in key order.
std::vector<const AccessRecordRefs*> burst_candidates(const AccessV3Collection& collection);
std::set<std::string_view> scan_source_ips(const std::vector<ScanCandidate>& candidates);

// "$W|DIAG|" with the error rate to one decimal (halves to even), and the
// noise counts when some record came from Envoy, IIS or CloudFront.
void emit_access_diag(std::string& out, const AccessV3Collection& collection, const ViewCounts& status_buckets,
                      const std::vector<AccessRecord>& records);

}  // namespace zantibrel::web_log
