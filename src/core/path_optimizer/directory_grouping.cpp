// Choosing the directories worth a placeholder by their estimated cost and gain.

#include "core/path_optimizer/directory_grouping.hpp"

#include <algorithm>
#include <functional>
#include <limits>
#include <queue>
#include <string>
#include <unordered_map>

#include "base/utils/utf8.hpp"

namespace zantibrel {

namespace {

// A directory under which at least one entry lies.
struct Candidate {
    std::string_view directory;
    std::uint64_t characters = 0;
    std::vector<std::size_t> entries;  // in entry order
    std::uint64_t unassigned = 0;
};

std::uint64_t count_characters(std::string_view text) {
    const auto starts_character = [](char c) { return !is_utf8_continuation(static_cast<unsigned char>(c)); };
    return static_cast<std::uint64_t>(std::count_if(text.begin(), text.end(), starts_character));
}

std::int64_t clamp_to_int64(__int128 value) {
    constexpr __int128 lowest = std::numeric_limits<std::int64_t>::min();
    constexpr __int128 highest = std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(std::clamp(value, lowest, highest));
}

std::int64_t score_of(const Candidate& candidate, const GroupingRule& rule) {
    const __int128 cost = (static_cast<__int128>(candidate.characters) + 3) / 4;
    const __int128 per_use = cost - 1 - static_cast<__int128>(rule.per_use_extra);
    return clamp_to_int64(static_cast<__int128>(candidate.unassigned) * per_use - cost -
                          static_cast<__int128>(rule.per_directory_extra) - 1);
}

// Every directory listed for a path is a prefix of it followed by '/', so it
// lies under that directory; only the second pass narrows the choice.
bool accepts(const GroupingRule& rule, std::string_view path, std::size_t first_slash, std::string_view directory) {
    if (!rule.placeholder_directories_only) return true;
    return directory.size() > 1 && path.starts_with("$P") && directory.size() > first_slash;
}

struct PieceKey {
    std::size_t parent;
    std::string_view piece;
    bool operator==(const PieceKey&) const = default;
};

struct PieceKeyHash {
    std::size_t operator()(const PieceKey& key) const {
        return std::hash<std::string_view>{}(key.piece) * 31 + key.parent;
    }
};

// The candidate directories of all entries, in the order they are first met.
// Directories are found as a trie of their pieces, so that a path of many
// levels costs time in its length, not in its length times its depth.
class CandidateTable {
public:
    CandidateTable(std::span<const PathEntry> entries, const GroupingRule& rule) : entry_candidates_(entries.size()) {
        constexpr std::size_t kRoot = std::numeric_limits<std::size_t>::max();
        for (std::size_t entry = 0; entry < entries.size(); ++entry) {
            const std::string_view path = entries[entry].line.path;
            const std::size_t first_slash = path.find('/');
            std::size_t node = kRoot;
            std::size_t previous_end = 0;
            std::uint64_t characters = 0;
            for (const std::string_view directory : split_path_components(path)) {
                const std::string_view piece = directory.substr(previous_end);
                characters += count_characters(piece);
                previous_end = directory.size();
                const auto [slot, added] = index_.try_emplace(PieceKey{node, piece}, candidates_.size());
                if (added) candidates_.push_back(Candidate{directory, characters, {}, 0});
                node = slot->second;
                if (!accepts(rule, path, first_slash, directory)) continue;
                candidates_[node].entries.push_back(entry);
                ++candidates_[node].unassigned;
                entry_candidates_[entry].push_back(node);
            }
        }
    }

    std::vector<Candidate>& candidates() { return candidates_; }
    const std::vector<std::size_t>& candidates_of(std::size_t entry) const { return entry_candidates_[entry]; }

private:
    std::vector<Candidate> candidates_;
    std::unordered_map<PieceKey, std::size_t, PieceKeyHash> index_;
    std::vector<std::vector<std::size_t>> entry_candidates_;
};

struct Ranked {
    std::int64_t score;
    std::size_t candidate;
};

// Highest score first; equal scores: the candidate met first.
struct RankedBelow {
    bool operator()(const Ranked& a, const Ranked& b) const {
        if (a.score != b.score) return a.score < b.score;
        return a.candidate > b.candidate;
    }
};

bool qualifies(const Candidate& candidate, const GroupingRule& rule) {
    return candidate.unassigned >= rule.min_paths && score_of(candidate, rule) >= 0;
}

// Picks groups in order of choice. Assigning entries only lowers the scores
// of the candidates that qualify, so a heap whose stale scores are refreshed
// on the way out yields the same choices as rescanning every candidate.
std::vector<Ranked> pick_groups(CandidateTable& table, std::vector<std::optional<std::size_t>>& chosen_candidate,
                                const GroupingRule& rule) {
    std::vector<Candidate>& candidates = table.candidates();
    std::priority_queue<Ranked, std::vector<Ranked>, RankedBelow> heap;
    for (std::size_t id = 0; id < candidates.size(); ++id) {
        if (qualifies(candidates[id], rule)) heap.push(Ranked{score_of(candidates[id], rule), id});
    }
    std::vector<Ranked> picked;
    while (!heap.empty()) {
        const Ranked top = heap.top();
        heap.pop();
        const Candidate& candidate = candidates[top.candidate];
        if (!qualifies(candidate, rule)) continue;
        const std::int64_t score = score_of(candidate, rule);
        if (score != top.score) {
            heap.push(Ranked{score, top.candidate});
            continue;
        }
        picked.push_back(top);
        for (const std::size_t entry : candidate.entries) {
            if (chosen_candidate[entry]) continue;
            chosen_candidate[entry] = top.candidate;
            for (const std::size_t other : table.candidates_of(entry)) --candidates[other].unassigned;
        }
    }
    return picked;
}

}  // namespace

std::uint64_t token_cost(std::string_view text) { return (count_characters(text) + 3) / 4; }

DirectoryGrouping choose_directory_groups(std::span<const PathEntry> entries, const GroupingRule& rule) {
    CandidateTable table(entries, rule);
    std::vector<std::optional<std::size_t>> chosen_candidate(entries.size());
    std::vector<Ranked> picked = pick_groups(table, chosen_candidate, rule);

    const std::vector<Candidate>& candidates = table.candidates();
    // The first entry under a directory has the smallest line index.
    const auto rank_of = [&](const Ranked& group) {
        return entries[candidates[group.candidate].entries.front()].line_index;
    };
    std::stable_sort(picked.begin(), picked.end(), [&](const Ranked& a, const Ranked& b) {
        const std::string_view da = candidates[a.candidate].directory;
        const std::string_view db = candidates[b.candidate].directory;
        if (rank_of(a) != rank_of(b)) return rank_of(a) < rank_of(b);
        if (da.size() != db.size()) return da.size() < db.size();
        return da < db;
    });

    DirectoryGrouping grouping;
    std::unordered_map<std::size_t, std::size_t> position_of_candidate;
    __int128 total = 0;
    for (const Ranked& group : picked) {
        position_of_candidate.emplace(group.candidate, grouping.directories.size());
        grouping.directories.push_back(candidates[group.candidate].directory);
        total += group.score;
    }
    grouping.total_score = clamp_to_int64(total);
    grouping.assignment.reserve(entries.size());
    for (const auto& candidate : chosen_candidate) {
        grouping.assignment.push_back(candidate ? std::optional(position_of_candidate.at(*candidate)) : std::nullopt);
    }
    return grouping;
}

}  // namespace zantibrel
