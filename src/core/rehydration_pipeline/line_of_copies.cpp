// One line of runs of many copies of texts, and what a restore that settles on long lines makes of it.

#include "core/rehydration_pipeline/line_of_copies.hpp"

#include <algorithm>

#include "core/plugin_interface/restore_description.hpp"

namespace zantibrel {

namespace {

// Where in the line's answer with its settling copies a run's copies stand,
// as told by where its answer with one copy more parts from it; none where
// what one copy more added holds a line break. Whether the answers are
// those copies is told once all runs are read.
struct CopiesFound {
    std::size_t start;
    std::size_t end;
    std::string text;
    std::uint64_t copies;
};

std::optional<CopiesFound> copies_found(const std::string& settled, const std::string& one_more,
                                        std::uint64_t settling) {
    if (one_more.size() <= settled.size()) return std::nullopt;
    const std::size_t copy = one_more.size() - settled.size();
    const auto parting = static_cast<std::size_t>(std::ranges::mismatch(settled, one_more).in1 - settled.begin());
    if (parting < copy) return std::nullopt;
    CopiesFound found{parting, parting, settled.substr(parting - copy, copy), 0};
    while (found.copies < settling && found.start >= copy &&
           settled.compare(found.start - copy, copy, found.text) == 0) {
        found.start -= copy;
        ++found.copies;
    }
    if (found.text.find_first_of("\r\n") != std::string::npos) return std::nullopt;
    return found;
}

}  // namespace

std::vector<std::uint64_t> settling_copies(const CopiesLine& line) {
    std::vector<std::uint64_t> copies;
    for (const CopiesRun& run : line.runs) copies.push_back(copies_to_settle(run.text));
    return copies;
}

std::string CopiesLine::with_copies(std::span<const std::uint64_t> counts) const {
    std::string line = head;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        for (std::uint64_t copy = 0; copy < counts[i]; ++copy) line += runs[i].text;
        line += runs[i].after;
    }
    return line;
}

std::string CopiesLine::written() const {
    std::vector<std::uint64_t> counts;
    for (const CopiesRun& run : runs) counts.push_back(run.copies);
    return with_copies(counts);
}

std::vector<std::vector<std::uint64_t>> copies_asked(const CopiesLine& line) {
    const std::vector<std::uint64_t> settling = settling_copies(line);
    std::vector<std::vector<std::uint64_t>> asked{settling};
    for (std::size_t i = 0; i < settling.size(); ++i) {
        asked.push_back(settling);
        ++asked.back()[i];
    }
    if (settling.size() > 1) {
        asked.push_back(settling);
        for (std::uint64_t& copies : asked.back()) ++copies;
    }
    return asked;
}

std::optional<CopiesLine> settled_line(const CopiesLine& line, std::span<const std::string> answers) {
    const std::vector<std::vector<std::uint64_t>> asked = copies_asked(line);
    if (answers.size() != asked.size()) return std::nullopt;
    const std::string& settled = answers.front();
    // The runs whose copies make something, in order, each told apart.
    std::vector<std::pair<std::size_t, CopiesFound>> found;
    for (std::size_t i = 0; i < line.runs.size(); ++i) {
        if (answers[1 + i] == settled) continue;
        const auto copies = copies_found(settled, answers[1 + i], asked.front()[i]);
        if (!copies || line.runs[i].copies < asked.front()[i]) return std::nullopt;
        found.emplace_back(i, *copies);
    }
    // Copies told by where two answers part may run on into what follows
    // them where it opens as a copy does: moved back over a head that ends
    // as they do, they stand before the next run's.
    for (std::size_t j = 1; j < found.size(); ++j) {
        CopiesFound& before = found[j - 1].second;
        const std::size_t next_start = found[j].second.start;
        if (before.end <= next_start) continue;
        const std::size_t back = before.end - next_start;
        const std::size_t earliest = j > 1 ? found[j - 2].second.end : 0;
        if (before.start < earliest + back ||
            settled.compare(before.start - back, back, settled, before.end - back, back) != 0) {
            return std::nullopt;
        }
        before.start -= back;
        before.end -= back;
        before.text = settled.substr(before.start, before.text.size());
    }
    CopiesLine restored{settled};
    std::size_t written_up_to = 0;
    for (const auto& [run, copies] : found) {
        std::string& before = restored.runs.empty() ? restored.head : restored.runs.back().after;
        before = settled.substr(written_up_to, copies.start - written_up_to);
        restored.runs.push_back({copies.text, line.runs[run].copies - (asked.front()[run] - copies.copies)});
        written_up_to = copies.end;
    }
    if (restored.runs.empty()) return restored;
    restored.runs.back().after = settled.substr(written_up_to);
    // What the copies told must give every answer again.
    for (std::size_t j = 0; j <= found.size(); ++j) {
        std::vector<std::uint64_t> counts;
        for (std::size_t k = 0; k < found.size(); ++k) counts.push_back(found[k].second.copies + (k == j ? 1 : 0));
        const std::string& answer = j < found.size() ? answers[1 + found[j].first] : settled;
        if (restored.with_copies(counts) != answer) return std::nullopt;
    }
    if (line.runs.size() > 1) {
        std::vector<std::uint64_t> counts;
        for (const auto& [run, copies] : found) counts.push_back(copies.copies + 1);
        if (restored.with_copies(counts) != answers.back()) return std::nullopt;
    }
    return restored;
}

}  // namespace zantibrel
