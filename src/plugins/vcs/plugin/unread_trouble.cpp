// The reports of trouble a compaction neither kept nor rewrote, added after its last line.
#include "plugins/vcs/plugin/unread_trouble.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <unordered_set>
#include <vector>

#include "base/utils/ascii.hpp"
#include "base/utils/line_rules.hpp"
#include "plugins/vcs/shared/block_support/problem_lines.hpp"
#include "plugins/vcs/shared/block_support/trimmed_lines.hpp"

namespace zantibrel {

namespace {

// The words of a report that name a file, a path or an address: those
// holding a '.' or a '/' once the quotes and punctuation around them go.
std::vector<std::string_view> named_things(std::string_view line) {
    static constexpr std::string_view kAround = "'\"`(),;:.!?[]";
    std::vector<std::string_view> names;
    for (std::string_view word : split_unicode_space(line)) {
        const std::size_t first = word.find_first_not_of(kAround);
        if (first == std::string_view::npos) continue;
        word = word.substr(first, word.find_last_not_of(kAround) - first + 1);
        if (word.find_first_of("./") != std::string_view::npos) names.push_back(word);
    }
    return names;
}

// What the compaction holds, read for each report: its text without white
// space, and its lines of trouble. The searches stop once they have read
// their budget, a fixed multiple of the text, so that a slice of many
// reports costs no more than a few passes: a report past it is taken for
// one the compaction lost, and is added.
class KeptReports {
public:
    explicit KeptReports(std::string_view compacted)
        : compacted_(compacted),
          spaceless_(without_ascii_space(compacted)),
          budget_(kBudgetPasses * (compacted.size() + 1)) {}

    bool holds(std::string_view report) {
        const std::string spaceless_report = without_ascii_space(report);
        if (!spend(spaceless_.size())) return false;
        if (spaceless_.find(spaceless_report) != std::string::npos) return true;
        const std::vector<std::string_view> names = named_things(report);
        if (names.empty()) return false;
        return std::any_of(trouble_lines().begin(), trouble_lines().end(), [&](std::string_view line) {
            return spend(line.size() * names.size()) &&
                   std::all_of(names.begin(), names.end(),
                               [&](std::string_view name) { return line.find(name) != std::string_view::npos; });
        });
    }

private:
    static constexpr std::size_t kBudgetPasses = 32;

    bool spend(std::size_t bytes) {
        if (bytes > budget_) {
            budget_ = 0;
            return false;
        }
        budget_ -= bytes;
        return true;
    }

    const std::vector<std::string_view>& trouble_lines() {
        if (!trouble_lines_) {
            trouble_lines_.emplace();
            for_each_trimmed_line(compacted_, [&](std::string_view line) {
                if (is_vcs_problem_line(line)) trouble_lines_->push_back(line);
            });
        }
        return *trouble_lines_;
    }

    std::string_view compacted_;
    std::string spaceless_;
    std::size_t budget_;
    std::optional<std::vector<std::string_view>> trouble_lines_;
};

}  // namespace

std::string keep_unread_trouble(std::string_view text, std::string compacted) {
    std::vector<std::string_view> lost;
    std::unordered_set<std::string_view> seen;
    std::optional<KeptReports> kept;
    for_each_output_line(text, [&](std::string_view raw, std::string_view line) {
        if (!reports_vcs_trouble(raw) || !seen.insert(line).second) return;
        if (!kept) kept.emplace(compacted);
        if (!kept->holds(line)) lost.push_back(line);
    });
    for (const std::string_view line : lost) {
        if (!compacted.empty() && !compacted.ends_with('\n')) compacted += '\n';
        compacted += line;
    }
    return compacted;
}

}  // namespace zantibrel
