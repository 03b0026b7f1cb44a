// The svn commit, merge and annotate compactors.
#include "plugins/vcs/tools/svn/compactors.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/utils/ascii_classes.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/vcs/shared/block_support/block_line_scan.hpp"
#include "plugins/vcs/shared/block_support/echo_line_rule.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"
#include "plugins/vcs/tools/svn/parser_helpers.hpp"

namespace zantibrel::vcs_svn {

namespace {

std::optional<std::string> prefixed(std::string_view line, std::string_view prefix, std::string_view status) {
    if (!line.starts_with(prefix)) return std::nullopt;
    std::string out(status);
    out += ' ';
    out += trim_unicode_space(line.substr(prefix.size()));
    return out;
}

std::optional<std::string> commit_line(std::string_view line) {
    static constexpr std::string_view kCommitted = "Committed revision ";
    if (auto sending = prefixed(line, "Sending ", "M")) return sending;
    if (auto adding = prefixed(line, "Adding ", "A")) return adding;
    if (auto deleting = prefixed(line, "Deleting ", "D")) return deleting;
    if (line.size() > kCommitted.size() && line.starts_with(kCommitted) && line.ends_with('.')) {
        const std::string_view revision =
            trim_unicode_space(line.substr(kCommitted.size(), line.size() - kCommitted.size() - 1));
        if (!revision.empty()) return std::string("r").append(revision);
    }
    return std::nullopt;
}

// The first line as it came (without its line ending) and the lines after
// it, each handed to `visit` without its line ending.
template <class Visit>
std::string_view split_first_line(std::string_view text, Visit&& visit) {
    std::optional<std::string_view> first;
    for_each_line_piece(text, [&](const LinePiece& piece) {
        if (first) {
            visit(piece.content);
        } else {
            first = piece.content;
        }
    });
    return first.value_or(std::string_view());
}

std::string trimmed_copy(std::string_view text) { return std::string(trim_unicode_space(text)); }

// What a merge output said: the revision ranges, how many paths it
// updated, how many it left in conflict, and every other line in order
// (each run of svn's progress counted where it stood). The updated paths
// are stood for by their count; a conflict's line stays; svn's own summary
// of conflicts stands as written.
struct MergeReport {
    std::vector<std::string> ranges;
    std::int64_t updated = 0;
    std::int64_t conflicts = 0;
    JoinedLines kept{0};

    void read(std::string_view content) {
        static constexpr std::string_view kRangeOpening = "--- Merging r";
        const std::string_view line = trim_unicode_space(content);
        if (line.empty()) return;
        if (line.starts_with(kRangeOpening) && read_range(line.substr(kRangeOpening.size()))) return;
        // A path whose text the merge updated: "U" in the first column. A
        // property's update (" U   .", the mergeinfo recorded) stays as
        // written, so the count is of the lines it stands for.
        if (content.starts_with("U ")) {
            ++updated;
            return;
        }
        if (line.starts_with("C ")) ++conflicts;
        if (line.starts_with("--- Recording mergeinfo") || line.starts_with("--- Eliding mergeinfo")) {
            return kept.leave_out(kSvnProgressLines, content);
        }
        kept.add(content);
    }

    // "5 into '.':" or "4 through r6 into '.':": the range counts only when
    // the line goes on to its target; a line cut before it stays as written.
    bool read_range(std::string_view revisions) {
        static constexpr std::string_view kThrough = " through r";
        static constexpr std::string_view kInto = " into ";
        const std::size_t into = revisions.find(kInto);
        if (into == std::string_view::npos) return false;
        const std::string_view range = revisions.substr(0, into);
        const std::size_t through = range.find(kThrough);
        std::string written = std::string("r").append(range.substr(0, through));
        if (through != std::string_view::npos) written.append("-r").append(range.substr(through + kThrough.size()));
        ranges.push_back(std::move(written));
        return true;
    }

    bool says_anything() const { return !ranges.empty() || updated > 0 || conflicts > 0; }
};

// The revision column of an annotate line: a number, or "-" for a line not
// yet committed.
bool is_annotate_revision(std::string_view word) { return word == "-" || is_ascii_digits(word); }

struct AnnotateKey {
    const std::string* key;
    std::uint64_t lines;
};

// "r10 @dev1, r12 @dev2": the first five keys in byte order.
std::string first_keys(const std::vector<AnnotateKey>& by_key) {
    std::string out;
    const std::size_t shown = std::min<std::size_t>(by_key.size(), 5);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) out += ", ";
        out += *by_key[i].key;
    }
    return out;
}

// The `count` keys with the most lines, most first; of keys in byte order,
// equal counts stay in that order.
std::vector<AnnotateKey> most_lines(const std::vector<AnnotateKey>& by_key, std::size_t count) {
    std::vector<AnnotateKey> top;
    top.reserve(count + 1);
    for (const AnnotateKey& key : by_key) {
        const auto at = std::upper_bound(top.begin(), top.end(), key,
                                         [](const AnnotateKey& a, const AnnotateKey& b) { return a.lines > b.lines; });
        if (static_cast<std::size_t>(at - top.begin()) >= count) continue;
        top.insert(at, key);
        if (top.size() > count) top.pop_back();
    }
    return top;
}

}  // namespace

std::string compress_commit(std::string_view text) {
    JoinedLines lines(text.size());
    // The echoed command goes back on top whatever words it holds.
    EchoedCommandLine echoed("svn ");
    for_each_line_piece(text, [&](const LinePiece& piece) {
        const std::string_view line = trim_unicode_space(without_trailing_carriage_returns(piece.content));
        if (line.empty() || echoed.takes(line)) return;
        if (auto out = commit_line(line)) {
            lines.add(*out);
        } else if (is_svn_progress_line(line)) {
            lines.leave_out(kSvnProgressLines, line);
        } else {
            lines.add(line);
        }
    });
    return apply_echo_line_rule(text, std::move(lines).take_or(text));
}

std::string compress_merge(std::string_view text) {
    MergeReport report;
    const std::string_view head = split_first_line(text, [&](std::string_view line) { report.read(line); });
    std::string out;
    append_line(out, head);
    if (report.says_anything()) {
        out += "[MERGE] " + (report.ranges.empty() ? std::string("merge") : join_with(report.ranges, ",")) + ": " +
               std::to_string(report.updated) + " updated, " + std::to_string(report.conflicts) + " conflicts\n";
    }
    out += std::move(report.kept).take();
    return trimmed_copy(out);
}

std::string compress_annotate(std::string_view text) {
    std::unordered_map<std::string, std::uint64_t> counts;
    std::vector<std::string_view> others;
    std::uint64_t total = 0;
    std::string key;
    const std::string_view head = split_first_line(text, [&](std::string_view content) {
        const std::string_view line = trim_unicode_space(content);
        if (line.empty()) return;
        const std::string_view revision = text_before_space(line);
        const std::string_view author = text_before_space(trim_start_unicode_space(line.substr(revision.size())));
        // A line that opens with no revision and author is no annotated
        // line, never a contributor: svn's own report of a problem, or a
        // line of another tool, and it stays as written.
        if (!is_annotate_revision(revision) || author.empty()) {
            others.push_back(line);
            return;
        }
        ++total;
        key = 'r';
        key += revision;
        key += " @";
        key += author;
        ++counts[key];
    });
    if (total <= 20) return std::string(text);
    std::vector<AnnotateKey> keys;
    keys.reserve(counts.size());
    for (const auto& [name, lines] : counts) keys.push_back({&name, lines});
    std::sort(keys.begin(), keys.end(), [](const AnnotateKey& a, const AnnotateKey& b) { return *a.key < *b.key; });
    std::string out;
    append_line(out, head);
    out += "[ANNOTATE] " + std::to_string(total) + " lines (" + std::to_string(keys.size()) +
           " contributors: " + first_keys(keys) + ")\n";
    for (const AnnotateKey& key_lines : most_lines(keys, 10)) {
        out += *key_lines.key + " (" + std::to_string(key_lines.lines) + " lines)\n";
    }
    if (keys.size() > 10) out += "... and " + std::to_string(keys.size() - 10) + " more contributors\n";
    for (const std::string_view line : others) append_line(out, line);
    return trimmed_copy(out);
}

}  // namespace zantibrel::vcs_svn
