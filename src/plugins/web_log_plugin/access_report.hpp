// The access report: the counts and statistics gathered from access records, and their ranking.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/utils/transparent_string_hash.hpp"
#include "plugins/web_log_plugin/classifiers.hpp"
#include "plugins/web_log_plugin/memo_by_text.hpp"
#include "plugins/web_log_plugin/types.hpp"

namespace zantibrel::web_log {

// Counts keyed by views into the records (or into the stats' own texts),
// hashed: every reader that lists them ranks them first (count_ranks_before),
// so their order never reaches a report.
using ViewCounts = std::unordered_map<std::string_view, std::uint64_t, TransparentStringHash>;
using CountEntry = std::pair<std::string_view, std::uint64_t>;
// Counts under keys of their own, for composite keys built in a reused
// buffer, hashed: like ViewCounts, they are ranked before any reader lists
// them.
using TextCounts = std::unordered_map<std::string, std::uint64_t, TransparentStringHash, std::equal_to<>>;

// Count descending, then key ascending bytewise: a total order, since keys
// are unique.
inline bool count_ranks_before(const CountEntry& a, const CountEntry& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
}
// Entries ranked by count_ranks_before.
using RankedCounts = std::vector<CountEntry>;

// The distinct keys, each with how often it occurs, ranked.
RankedCounts ranked_counts(std::vector<std::string_view> keys);

using AccessRecordRefs = std::vector<const AccessRecord*>;

// Records grouped under composite keys of their own, hashed: every reader
// lists the groups in an order that the key settles in the end (by key, or
// by size and then key), so the table's own order reaches no report.
using RecordGroups = std::unordered_map<std::string, AccessRecordRefs, TransparentStringHash, std::equal_to<>>;
using KeyedGroup = std::pair<std::string_view, const AccessRecordRefs*>;

// The groups of at least `min_records` records, in bytewise key order.
std::vector<KeyedGroup> groups_in_key_order(const RecordGroups& groups, std::size_t min_records);

// What the report says about one slice's records. It borrows the records
// and lives while the report is written.
struct AccessSummaryStats {
    AccessRecordRefs slow;      // at least a second, input order
    ViewCounts status_buckets;  // status_bucket of each record
    ViewCounts methods;
    TextCounts method_routes;  // "{method} {route}"
    RankedCounts ips;          // every distinct address
    ViewCounts uas;
    ViewCounts referers;  // neither empty nor "-"
    ViewCounts sources;
    ViewCounts statuses;
    std::size_t distinct_routes = 0;
    RecordGroups error_groups;      // "{status} {method} {route}"
    std::uint64_t total_bytes = 0;  // wraps
};

// The count under `key`, 0 when absent.
std::uint64_t count_of(const ViewCounts& counts, std::string_view key);

// The route of each record's path (normalize_route), in record order: the
// summary and the dense view both count by it, so it is made once, and once
// per distinct path, which a slice's records repeat: each record's route is
// a view into the one made for its path. Moved whole, never copied.
class RecordRoutes {
public:
    explicit RecordRoutes(const std::vector<AccessRecord>& records);
    RecordRoutes(RecordRoutes&&) = default;
    RecordRoutes(const RecordRoutes&) = delete;
    RecordRoutes& operator=(const RecordRoutes&) = delete;

    std::string_view operator[](std::size_t record) const { return of_records_[record]; }
    // How many distinct routes the records have.
    std::size_t distinct() const { return distinct_; }

private:
    MemoByText<std::string> of_paths_;
    std::vector<std::string_view> of_records_;
    std::size_t distinct_ = 0;
};

AccessSummaryStats collect_access_summary_stats(const std::vector<AccessRecord>& records, const RecordRoutes& routes);

// The value under `key` in a table keyed by texts of their own (TextCounts,
// RecordGroups and the like), inserted value-initialized when absent; the
// key is copied only then, so a caller may build it in a reused buffer.
template <class Table>
typename Table::mapped_type& entry_for(Table& table, std::string_view key) {
    auto found = table.find(key);
    if (found == table.end()) found = table.emplace(std::string(key), typename Table::mapped_type{}).first;
    return found->second;
}

// "key:count" for the first n entries of a ranked list, keys cut to 80
// bytes, joined with ",".
std::string top_ranked_entries(const RankedCounts& ranked, std::size_t n);
// top_ranked_entries of the counts ranked.
template <class CountMap>
std::string top_entries(const CountMap& counts, std::size_t n);

void emit_passthrough_lines(std::string& out, const std::vector<std::string_view>& lines);
// The one-line summary of plain healthy traffic to one route; false, and
// nothing written, for any other slice.
bool try_emit_compact_health_summary(std::string& out, const std::vector<AccessRecord>& records,
                                     const AccessSummaryStats& stats);
void emit_access_summary_block(std::string& out, const std::vector<AccessRecord>& records,
                               const AccessSummaryStats& stats);
void emit_access_anomaly_lines(std::string& out, const RecordGroups& groups);
void emit_access_slow_lines(std::string& out, const AccessRecordRefs& slow);

// The number after the first "records=" of a report; 0 without one.
std::uint64_t aggregate_record_count(std::string_view text);

// The bytes field as an unsigned decimal ("+" allowed), or 0.
std::uint64_t access_bytes_value(std::string_view bytes);

template <class CountMap>
std::string top_entries(const CountMap& counts, std::size_t n) {
    std::vector<CountEntry> entries;
    entries.reserve(counts.size());
    for (const auto& [key, count] : counts) entries.emplace_back(key, count);
    const std::size_t kept = std::min(n, entries.size());
    std::partial_sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end(),
                      count_ranks_before);
    return top_ranked_entries(entries, kept);
}

}  // namespace zantibrel::web_log
