// Where one service's JSON records end and another's begin: each record's member names, and the runs of kinds.
#include "plugins/ndjson_plugin/record_services.hpp"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "base/json/json_document.hpp"
#include "base/json/simple_json_object.hpp"
#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

using MemberNames = std::vector<std::string>;

// The names of a JSON object's own members, gathered from its reading.
class TopMemberNames final : public JsonValueEvents {
public:
    void scalar(JsonNode&&) override {}
    void key(std::string&& key) override {
        if (depth_ == 1) names.push_back(std::move(key));
    }
    void open(JsonNode::Kind) override { ++depth_; }
    void close() override { --depth_; }

    MemberNames names;

private:
    std::size_t depth_ = 0;
};

// The member names a record line writes, sorted, once each; none where the
// line is no JSON object.
std::optional<MemberNames> record_kind(std::string_view line) {
    const std::string_view text = trim_unicode_space(line);
    if (text.empty() || text.front() != '{' || text.back() != '}') return std::nullopt;
    MemberNames names;
    const bool simple = for_each_simple_json_member(
        text, [&](std::string_view key, JsonNode::Kind, std::string_view) { names.emplace_back(key); });
    if (!simple) {
        TopMemberNames read;
        if (!read_json_events(text, read)) return std::nullopt;
        names = std::move(read.names);
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// Members written by each record of two runs, one set among the other; no
// member in common says nothing of a format.
bool nested(const MemberNames& a, const MemberNames& b) {
    if (a.empty() || b.empty()) return false;
    return std::includes(a.begin(), a.end(), b.begin(), b.end()) ||
           std::includes(b.begin(), b.end(), a.begin(), a.end());
}

MemberNames common(const MemberNames& a, const MemberNames& b) {
    MemberNames both;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
    return both;
}

struct KindedRecord {
    std::size_t line;
    std::size_t kind;
};

// A run of records: where it starts, and the members each of its records writes.
struct Run {
    std::size_t start;
    MemberNames always;
};

// The run just ended goes on the one before it where the members each
// always writes nest: one service's records, some with members of their own.
void close_last_run(std::vector<Run>& runs) {
    while (runs.size() > 1 && nested(runs[runs.size() - 2].always, runs.back().always)) {
        Run& before = runs[runs.size() - 2];
        before.always = common(before.always, runs.back().always);
        runs.pop_back();
    }
}

}  // namespace

std::vector<std::size_t> service_starts(std::span<const std::string_view> lines) {
    std::map<MemberNames, std::size_t> kind_of;
    std::vector<const MemberNames*> kinds;
    std::vector<std::size_t> last_line_of;
    std::vector<KindedRecord> records;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::optional<MemberNames> names = record_kind(lines[i]);
        if (!names) continue;
        const auto [known, added] = kind_of.try_emplace(std::move(*names), kinds.size());
        if (added) {
            kinds.push_back(&known->first);
            last_line_of.push_back(i);
        }
        last_line_of[known->second] = i;
        records.push_back({i, known->second});
    }
    // A run of kinds ends where no kind met in it comes again.
    std::vector<Run> runs;
    std::size_t run_end = 0;
    for (const KindedRecord& record : records) {
        const MemberNames& names = *kinds[record.kind];
        if (runs.empty() || record.line > run_end) {
            close_last_run(runs);
            runs.push_back({runs.empty() ? 0 : record.line, names});
        } else {
            runs.back().always = common(runs.back().always, names);
        }
        run_end = std::max(run_end, last_line_of[record.kind]);
    }
    close_last_run(runs);
    std::vector<std::size_t> starts;
    for (std::size_t i = 1; i < runs.size(); ++i) starts.push_back(runs[i].start);
    return starts;
}

}  // namespace zantibrel
