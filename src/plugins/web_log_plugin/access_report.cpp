// The access report: records counted and ranked, and its summary, anomaly and slow-request lines written.
#include "plugins/web_log_plugin/access_report.hpp"

#include <algorithm>
#include <unordered_set>

#include "base/utils/ascii_classes.hpp"
#include "plugins/plugin_support/left_out_lines.hpp"
#include "plugins/plugin_support/log_vocabulary.hpp"
#include "plugins/plugin_support/text_helpers.hpp"
#include "plugins/web_log_plugin/bytewise_sort.hpp"

namespace zantibrel::web_log {

namespace {

// Inclusive: a record of exactly 1000 ms is slow, one of 999 is not.
constexpr std::uint64_t kSlowMs = 1000;
constexpr std::size_t kAnomalyLines = 8;
constexpr std::size_t kSlowLines = 5;
constexpr std::size_t kSampleBytes = 36;
constexpr std::size_t kSlowUaBytes = 60;

// Counts into a map and keeps the count of the last key: source, method and
// status mostly repeat the record before, and a repeat then costs one
// comparison instead of a lookup. The map's counts never move.
class RepeatCounter {
public:
    explicit RepeatCounter(ViewCounts& counts) : counts_(counts) {}

    // The null test comes first because last_key_ starts empty: without it, an empty first key
    // would equal last_key_ and the increment would go through a null pointer. The key is kept as
    // a view, so its text must outlive the counter.
    void add(std::string_view key) {
        if (last_count_ == nullptr || key != last_key_) {
            last_key_ = key;
            last_count_ = &counts_[key];
        }
        ++*last_count_;
    }

private:
    ViewCounts& counts_;
    std::string_view last_key_;
    std::uint64_t* last_count_ = nullptr;
};

// Gathers the figures of a slice in one pass: count runs once for each record, then take hands the
// result over. The repeat counters refer to maps inside stats_, so a copied or moved collector
// would go on counting into the old one.
class SummaryCollector {
public:
    // Addresses are mostly distinct in a slice: one node of a count table
    // each cost more than ranking them once from a sorted list.
    explicit SummaryCollector(std::size_t records) { ips_.reserve(records); }

    // Slow and failing records are kept as pointers, so the record vector must stay alive and
    // unmoved as long as the statistics are used.
    void count(const AccessRecord& record, std::string_view route) {
        // A record without a duration is not taken for slow.
        if (record.duration_ms && *record.duration_ms >= kSlowMs) stats_.slow.push_back(&record);
        methods_.add(record.method);
        key_.assign(record.method).append(" ").append(route);
        ++entry_for(stats_.method_routes, key_);
        ips_.push_back(record.ip);
        ++stats_.uas[record.ua];
        // Log formats write "-" for a missing referer. Leaving it and the empty text out keeps the
        // map empty when no record has a real one, and the summary then drops its TOP_REF part.
        if (!record.referer.empty() && record.referer != "-") ++stats_.referers[record.referer];
        sources_.add(record.source);
        statuses_.add(record.status);
        if (is_error_status(record.status)) {
            // One group per status, method and route, such as "500 GET /a". The buffer is
            // overwritten here, after the "GET /a" key has been counted.
            key_.assign(record.status).append(" ").append(record.method).append(" ").append(route);
            entry_for(stats_.error_groups, key_).push_back(&record);
        }
        stats_.total_bytes += access_bytes_value(record.bytes);  // wraps by design
    }

    // Call once, after the last record: the addresses are ranked only here, and both the list and
    // the statistics are moved out.
    AccessSummaryStats take() {
        stats_.ips = ranked_counts(std::move(ips_));
        return std::move(stats_);
    }

private:
    AccessSummaryStats stats_;
    RepeatCounter methods_{stats_.methods};
    RepeatCounter sources_{stats_.sources};
    RepeatCounter statuses_{stats_.statuses};
    std::string key_;                    // the composite keys, built in one buffer
    std::vector<std::string_view> ips_;  // one per record
};

// The sample is written between double quotes, so those inside it become single quotes; the swap
// is byte for byte and leaves the trimmed length as it was.
std::string anomaly_sample(const AccessRecord& first) {
    std::string sample = compact_spaces_trimmed_to(first.raw, kSampleBytes);
    std::replace(sample.begin(), sample.end(), '"', '\'');
    return sample;
}

// The group must hold at least one record, since its first supplies the reason and the sample.
// collect_access_summary_stats meets this by creating a group only to push a record into it.
void append_anomaly_line(std::string& out, std::string_view key, const AccessRecordRefs& group) {
    ViewCounts ips;
    for (const AccessRecord* record : group) ++ips[record->ip];
    const AccessRecord& first = *group.front();
    out += "!$W|ANOMALY|";
    out += key;
    out += "|hits=" + std::to_string(group.size());
    out += "|ips=" + top_entries(ips, 5);
    out += "|r=";
    out += first.reason;
    out += "|sample=\"" + anomaly_sample(first) + "\"\n";
}

AccessRecordRefs sort_slow_access_records(const AccessRecordRefs& slow) {
    AccessRecordRefs sorted = slow;
    std::stable_sort(sorted.begin(), sorted.end(), [](const AccessRecord* a, const AccessRecord* b) {
        // Records with a duration go before those without, and two without count as equal, which
        // keeps this a valid ordering. Durations of 1200, none and 3000 come out as 3000, 1200,
        // none; ties stay in input order.
        if (!a->duration_ms || !b->duration_ms) return a->duration_ms.has_value() && !b->duration_ms;
        return *a->duration_ms > *b->duration_ms;
    });
    return sorted;
}

void append_slow_identity(std::string& out, const AccessRecord& record) {
    out += "ip=";
    out += record.ip;
    out += "|ua=" + trim_to(record.ua, kSlowUaBytes);
}

void append_access_slow_line(std::string& out, const AccessRecord& record) {
    out += "!$W|SLOW|";
    out += record.method;
    out += " " + normalize_route(record.path) + "|status=";
    out += record.status;
    out += "|ms=" + std::to_string(record.duration_ms.value_or(0)) + "|";
    append_slow_identity(out, record);
    out += '\n';
}

}  // namespace

// The result points into `groups`, which must outlive it and stay unchanged. Sorting by key makes
// the output independent of the map's own order, and since keys are unique no tie can arise.
std::vector<KeyedGroup> groups_in_key_order(const RecordGroups& groups, std::size_t min_records) {
    std::vector<KeyedGroup> kept;
    for (const auto& [key, records] : groups) {
        if (records.size() >= min_records) kept.emplace_back(key, &records);
    }
    std::sort(kept.begin(), kept.end(), [](const KeyedGroup& a, const KeyedGroup& b) { return a.first < b.first; });
    return kept;
}

// Looks up with find, because operator[] would add a zero entry and cannot be used on a const map.
std::uint64_t count_of(const ViewCounts& counts, std::string_view key) {
    const auto found = counts.find(key);
    return found == counts.end() ? 0 : found->second;
}

// Sorting brings equal keys together, so each run becomes one entry with its length as the count.
// From b, a, b the sorted list is a, b, b, the runs are (a, 1) and (b, 2), and the ranking is (b,
// 2), (a, 1).
RankedCounts ranked_counts(std::vector<std::string_view> keys) {
    sort_bytewise(keys);
    RankedCounts ranked;
    for (std::size_t at = 0; at < keys.size();) {
        std::size_t end = at + 1;
        while (end < keys.size() && keys[end] == keys[at]) ++end;
        ranked.emplace_back(keys[at], end - at);
        at = end;
    }
    // The keys are in ascending order already, which a stable sort by count
    // keeps among equal counts: the order count_ranks_before gives, without
    // comparing keys again.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const CountEntry& a, const CountEntry& b) { return a.second > b.second; });
    return ranked;
}

// Expects the list already ranked and takes its first n entries, or all when there are fewer: (b,
// 2), (a, 1) gives "b:2,a:1". An empty list gives the empty text.
std::string top_ranked_entries(const RankedCounts& ranked, std::size_t n) {
    // Written straight into the one text: a piece of its own per entry cost
    // more than the entry's key and count.
    std::string joined;
    for (std::size_t i = 0; i < std::min(n, ranked.size()); ++i) {
        if (i > 0) joined += ',';
        append_trimmed_to(joined, ranked[i].first, 80);
        joined += ':';
        joined += std::to_string(ranked[i].second);
    }
    return joined;
}

std::uint64_t access_bytes_value(std::string_view bytes) { return parse_unsigned_decimal(bytes).value_or(0); }

// Keeps one route per record, in record order, so that an index into the records also serves for
// the routes. The flag shows whether the callback had to work out a route for this path. Two paths
// sharing a route insert it twice into the set but count once. The set holds views, so the route
// strings must stay in place while the loop runs.
RecordRoutes::RecordRoutes(const std::vector<AccessRecord>& records) {
    of_records_.reserve(records.size());
    // Only a new path can bring a new route.
    std::unordered_set<std::string_view> distinct;
    for (const AccessRecord& record : records) {
        bool made = false;
        const std::string& route = of_paths_.of(record.path, [&made](std::string_view path) {
            made = true;
            return normalize_route(path);
        });
        if (made) distinct.insert(route);
        of_records_.push_back(route);
    }
    distinct_ = distinct.size();
}

// `routes` must have been built from these same records, as the two are paired by index. The
// buckets and the distinct routes are filled in after take, since they come from finished totals.
AccessSummaryStats collect_access_summary_stats(const std::vector<AccessRecord>& records, const RecordRoutes& routes) {
    SummaryCollector collector(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) collector.count(records[i], routes[i]);
    AccessSummaryStats stats = collector.take();
    // A bucket is a function of the status: the few distinct statuses give
    // the bucket counts without a lookup per record.
    for (const auto& [status, count] : stats.statuses) stats.status_buckets[status_bucket(status)] += count;
    stats.distinct_routes = routes.distinct();
    return stats;
}

void emit_passthrough_lines(std::string& out, const std::vector<std::string_view>& lines) {
    for (const std::string_view line : lines) {
        out += line;
        out += '\n';
    }
}

// Writes the one-line form and returns true only for a slice with no error group, no slow record
// and exactly one route. Otherwise it returns false before touching `out`, so the caller can still
// write the full block. An empty slice has no route and is refused too.
bool try_emit_compact_health_summary(std::string& out, const std::vector<AccessRecord>& records,
                                     const AccessSummaryStats& stats) {
    if (!stats.error_groups.empty() || !stats.slow.empty() || stats.distinct_routes != 1) return false;
    out += "$W|SUMMARY|records=" + std::to_string(records.size());
    out += "|2xx=" + std::to_string(count_of(stats.status_buckets, "2xx"));
    out += "|3xx=" + std::to_string(count_of(stats.status_buckets, "3xx"));
    // The two zeros are fixed text that rests on the empty error_groups checked above; loosening
    // that check means counting them here.
    out += "|4xx=0|5xx=0|TOP_URL=" + top_entries(stats.method_routes, 3);
    out += "|TOP_IP=" + top_ranked_entries(stats.ips, 5);
    out += "|TOP_UA=" + top_entries(stats.uas, 3);
    out += '\n';
    return true;
}

// Needs at least one record, because the window reads the first and the last. The window follows
// slice order and does not look for the earliest or latest time.
void emit_access_summary_block(std::string& out, const std::vector<AccessRecord>& records,
                               const AccessSummaryStats& stats) {
    out += "$W|SUMMARY|records=" + std::to_string(records.size());
    out += "|window=";
    out += records.front().time;
    out += "..";
    out += records.back().time;
    for (const std::string_view bucket : {"2xx", "3xx", "4xx", "5xx", "other"}) {
        out += '|';
        out += bucket;
        out += '=' + std::to_string(count_of(stats.status_buckets, bucket));
    }
    out += "|ips=" + std::to_string(stats.ips.size());
    out += "|urls=" + std::to_string(stats.distinct_routes);
    out += "|ua=" + std::to_string(stats.uas.size());
    out += "|bytes=" + std::to_string(stats.total_bytes);
    out += "|st=" + top_entries(stats.statuses, 8);
    out += "|m=" + top_entries(stats.methods, 6);
    out += "|src=" + top_entries(stats.sources, 4);
    out += "\n$W|TOP_URL|" + top_entries(stats.method_routes, 8);
    out += "\n$W|TOP_IP|" + top_ranked_entries(stats.ips, 8);
    // A bar instead of a line feed: TOP_IP, TOP_UA and, when there are referers, TOP_REF share one
    // line.
    out += "|$W|TOP_UA|" + top_entries(stats.uas, 6);
    if (!stats.referers.empty()) out += "|$W|TOP_REF|" + top_entries(stats.referers, 6);
    out += '\n';
}

// Sorts pointers to the groups, so no record list is copied. With ten groups, the eight largest
// get a line each; if the last two hold 3 and 1 records, 4 records are passed on as left out.
void emit_access_anomaly_lines(std::string& out, const RecordGroups& groups) {
    std::vector<KeyedGroup> ordered;
    ordered.reserve(groups.size());
    for (const auto& [key, records] : groups) ordered.emplace_back(key, &records);
    // Largest first; the key, unique, settles equal sizes.
    std::sort(ordered.begin(), ordered.end(), [](const KeyedGroup& a, const KeyedGroup& b) {
        return a.second->size() != b.second->size() ? a.second->size() > b.second->size() : a.first < b.first;
    });
    const std::size_t shown = std::min(kAnomalyLines, ordered.size());
    for (std::size_t i = 0; i < shown; ++i) append_anomaly_line(out, ordered[i].first, *ordered[i].second);
    // The error records of the groups past the first are counted after them.
    LeftOutLines later_errors("further error record");
    for (std::size_t i = shown; i < ordered.size(); ++i) later_errors.leave_out(ordered[i].second->size());
    later_errors.append_note(out);
}

// Picks the slowest by sorting a copy of the pointers, leaving the caller's list in its order.
void emit_access_slow_lines(std::string& out, const AccessRecordRefs& slow) {
    const AccessRecordRefs sorted = sort_slow_access_records(slow);
    const std::size_t shown = std::min(kSlowLines, sorted.size());
    for (std::size_t i = 0; i < shown; ++i) append_access_slow_line(out, *sorted[i]);
}

// Reads back the count that the summary lines carry: "$W|SUMMARY|records=42|window=" gives 42.
// Only the first "records=" is looked at; with no digit right after it the answer is 0, the same
// as when the key is absent.
std::uint64_t aggregate_record_count(std::string_view text) {
    constexpr std::string_view kKey = "records=";
    const std::size_t at = text.find(kKey);
    if (at == std::string_view::npos) return 0;
    const std::string_view rest = text.substr(at + kKey.size());
    std::size_t digits = 0;
    while (digits < rest.size() && is_ascii_digit(rest[digits])) ++digits;
    if (digits == 0) return 0;
    // The digits are cut out first so that the parser does not see the text after them, such as
    // "|window="; a number it rejects counts as 0.
    return parse_unsigned_decimal(rest.substr(0, digits)).value_or(0);
}

}  // namespace zantibrel::web_log
