// cloud_log's grouping of like access records and their summary lines.

#include "plugins/cloud_log_plugin/access_summary.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "base/utils/text_search.hpp"
#include "plugins/cloud_log_plugin/record_lines.hpp"
#include "plugins/plugin_support/log_vocabulary.hpp"

namespace zantibrel::cloud_log {

namespace {

// Gathers access records into groups under a text key and renders each group as one summary line;
// apart from that, it writes the meta line over plain cloud records. The summary reads provider,
// source, request and status from a group's first record alone, which holds because grouping made
// them equal. Hits and address counts come from the whole group.
constexpr std::string_view kNoSource = "-";
constexpr std::size_t kMetaSources = 3;

// Address, level and time stay out of the key, so one group may mix them. A GET of /health without
// a source gives "azure|-|GET|/health|200|OK".
std::string group_key(const CloudAccessRecord& record) {
    const std::string_view source = record.source ? std::string_view(*record.source) : kNoSource;
    std::string key = record.provider;
    for (const std::string_view part : {source, std::string_view(record.method), std::string_view(record.path),
                                        std::string_view(record.status), std::string_view(record.reason)}) {
        key.append("|").append(part);
    }
    return key;
}

// The length of two together with the search makes this an equality test that ignores case: "OK"
// and "ok" pass, "Okay" does not.
bool is_health_probe(const CloudAccessRecord& record) {
    return record.method == "GET" && record.path == "/health" && record.status == "200" && record.reason.size() == 2 &&
           contains_ignoring_ascii_case(record.reason, "ok");
}

// Each distinct address with its count, in bytewise order.
std::string address_counts(const AccessGroup& group) {
    std::map<std::string_view, std::size_t> counts;
    for (const CloudAccessRecord& record : group) ++counts[record.ip];
    std::string out;
    for (const auto& [ip, count] : counts) {
        if (!out.empty()) out.push_back(',');
        out.append(ip).append(":").append(std::to_string(count));
    }
    return out;
}

// A template because the meta line joins a set of views and a set of strings. An empty container
// gives empty text.
template <class Texts>
std::string joined(const Texts& texts) {
    std::string out;
    for (const auto& text : texts) {
        if (!out.empty()) out.push_back(',');
        out.append(text);
    }
    return out;
}

}  // namespace

std::vector<AccessGroup> group_access_records(std::vector<CloudAccessRecord> records) {
    std::map<std::string, AccessGroup> by_key;
    for (CloudAccessRecord& record : records) {
        // The key has to be built before the record is moved into its group, since it reads the
        // record's fields.
        std::string key = group_key(record);
        by_key[std::move(key)].push_back(std::move(record));
    }
    std::vector<AccessGroup> groups;
    groups.reserve(by_key.size());
    for (auto& entry : by_key) groups.push_back(std::move(entry.second));
    // Each group was made by adding a record, so front() is valid. Times compare as text, and the
    // stable sort is what keeps the map's key order among equal times.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const AccessGroup& a, const AccessGroup& b) { return a.front().time < b.front().time; });
    return groups;
}

std::optional<std::string> format_access_summary_line(const AccessGroup& group) {
    if (group.empty()) return std::nullopt;
    const CloudAccessRecord& first = group.front();
    std::string line = is_error_status(first.status) ? "!$CL|" : "$CL|";
    line.append(is_health_probe(first) ? "WEB_HEALTH" : "WEB_ACCESS");
    line.append("|provider=").append(first.provider);
    // The range runs from the first to the last record in the order given; it is not a search for
    // the smallest and largest time.
    line.append("|").append(first.time).append("..").append(group.back().time);
    line.append("|source=").append(first.source ? std::string_view(*first.source) : kNoSource);
    line.append("|").append(first.method).append(" ").append(first.path);
    line.append("|").append(first.status).append(" ").append(first.reason);
    line.append("|hits=").append(std::to_string(group.size()));
    line.append("|ips=").append(address_counts(group));
    line.append("|level=").append(first.level).append("\n");
    return line;
}

void append_cloud_meta_line(std::string& out, std::span<const CloudRecord> records) {
    // The line sums up the records written as record lines: one that stays as
    // written speaks for itself.
    std::size_t summed = 0;
    // Both sets hold views into the records, so the records must stay in place until the line is
    // written.
    std::set<std::string_view> providers;
    std::set<std::string_view> raw_sources;
    for (const CloudRecord& record : records) {
        if (record.as_written) continue;
        ++summed;
        providers.insert(record.provider);
        if (record.source) raw_sources.insert(*record.source);
    }
    // Records kept as written do not count towards the two: of three records with two as written,
    // one is summed and no line appears.
    if (summed < 2) return;
    // The three bytewise-smallest raw sources; their compact forms may coincide.
    std::set<std::string> sources;
    auto raw = raw_sources.begin();
    for (std::size_t taken = 0; taken < kMetaSources && raw != raw_sources.end(); ++taken, ++raw) {
        sources.insert(compact_cloud_source(*raw));
    }
    out.append("$CL|META|providers=").append(joined(providers));
    out.append("|sources=").append(joined(sources));
    out.append("|records=").append(std::to_string(summed)).append("\n");
}

void append_lines_with_newline(std::string& out, std::span<const std::string> lines) {
    for (const std::string& line : lines) out.append(line).push_back('\n');
}

}  // namespace zantibrel::cloud_log
