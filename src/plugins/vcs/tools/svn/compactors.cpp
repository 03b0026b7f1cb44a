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
#include "plugins/vcs/shared/block_support/problem_lines.hpp"

namespace zantibrel::vcs_svn {

namespace {

// Lines that a compaction drops unless they report a failure: svn's own
// messages and any line naming a problem stay readable.
bool reports_problem(std::string_view line) { return line.starts_with("svn: ") || is_vcs_problem_line(line); }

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

// What a merge output said: the revision range, how many paths it updated,
// its conflict lines and its error lines.
struct MergeReport {
    std::string range;
    std::int64_t updated = 0;
    std::vector<std::string_view> conflicts;
    std::vector<std::string_view> problems;

    void read(std::string_view content) {
        static constexpr std::string_view kRangeOpening = "--- Merging r";
        static constexpr std::string_view kThrough = " through r";
        const std::string_view line = trim_unicode_space(content);
        const std::size_t through = line.starts_with(kRangeOpening) ? line.find(kThrough) : std::string_view::npos;
        if (through != std::string_view::npos) {
            read_range(line.substr(kRangeOpening.size(), through - kRangeOpening.size()),
                       line.substr(through + kThrough.size()));
        } else if (line.starts_with("U ")) {
            ++updated;
        } else if (line.starts_with("C ")) {
            conflicts.push_back(content);
        } else if (reports_problem(line)) {
            problems.push_back(content);
        }
    }

    // The range counts only when a blank ends the second revision ("r20
    // into '.':"); a line cut after it keeps the range read before.
    void read_range(std::string_view from, std::string_view rest) {
        const std::size_t blank = rest.find(' ');
        if (blank == std::string_view::npos) return;
        range = std::string("r").append(from).append("-r").append(rest.substr(0, blank));
    }

    bool says_anything() const { return !range.empty() || updated > 0 || !conflicts.empty(); }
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
    std::vector<std::string> kept;
    // The echoed command goes back on top whatever words it holds, so it is
    // never kept as a problem line.
    bool past_echoed_line = false;
    for_each_line_piece(text, [&](const LinePiece& piece) {
        const std::string_view line = trim_unicode_space(without_trailing_carriage_returns(piece.content));
        if (auto out = commit_line(line)) {
            kept.push_back(std::move(*out));
        } else if (past_echoed_line && reports_problem(line)) {
            kept.emplace_back(line);
        }
        past_echoed_line = past_echoed_line || !line.empty();
    });
    return apply_echo_line_rule(text, kept.empty() ? std::string(text) : join_lines(kept));
}

std::string compress_merge(std::string_view text) {
    MergeReport report;
    const std::string_view head = split_first_line(text, [&](std::string_view line) { report.read(line); });
    std::string out;
    append_line(out, head);
    if (report.says_anything()) {
        out += "[MERGE] " + (report.range.empty() ? std::string("merge") : report.range) + ": " +
               std::to_string(report.updated) + " updated, " + std::to_string(report.conflicts.size()) + " conflicts\n";
    }
    for (const std::string_view line : report.conflicts) append_line(out, line);
    for (const std::string_view line : report.problems) append_line(out, line);
    return trimmed_copy(out);
}

std::string compress_annotate(std::string_view text) {
    std::unordered_map<std::string, std::uint64_t> counts;
    std::vector<std::string_view> problems;
    std::uint64_t total = 0;
    std::string key;
    const std::string_view head = split_first_line(text, [&](std::string_view content) {
        const std::string_view line = trim_unicode_space(content);
        const std::string_view revision = text_before_space(line);
        // A line that opens with no revision and reports a problem is svn's
        // own, never a contributor.
        if (!is_annotate_revision(revision) && reports_problem(line)) {
            problems.push_back(line);
            return;
        }
        const std::string_view author = text_before_space(trim_start_unicode_space(line.substr(revision.size())));
        if (revision.empty() || author.empty()) return;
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
    for (const std::string_view line : problems) append_line(out, line);
    return trimmed_copy(out);
}

}  // namespace zantibrel::vcs_svn
