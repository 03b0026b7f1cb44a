// Folding legend entries the text no longer uses into the one value that refers to each.

#include "core/path_optimizer/legend_folding.hpp"

#include <algorithm>
#include <cstddef>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/utils/thread_stop_check.hpp"
#include "core/path_optimizer/placeholder_scan.hpp"
#include "core/path_optimizer/token_boundary.hpp"

namespace zantibrel {

namespace {

// Who refers to which entry, kept up to date as entries fold, so that the
// next entry to fold is found without reading every value again: for each
// entry, how many other entries' values refer to it and the sum of their
// places, which is the one referring entry's place where there is one.
class LegendFolds {
public:
    LegendFolds(std::vector<LegendEntry>& legend, std::string_view text)
        : legend_(legend), referrers_(legend.size()), place_sums_(legend.size()), folded_(legend.size()) {
        for (const std::string_view placeholder : path_placeholders_in(text)) used_.insert(placeholder);
        places_.reserve(legend.size());
        for (std::size_t place = 0; place < legend.size(); ++place) places_.emplace(legend[place].placeholder, place);
        for (std::size_t place = 0; place < legend.size(); ++place) count_references(place, 1);
        for (std::size_t place = 0; place < legend.size(); ++place) review(place);
    }

    void fold_all() {
        while (!foldable_.empty()) {
            stop_if_asked_now_and_then();
            fold(*foldable_.begin());
        }
        std::size_t kept = 0;
        for (std::size_t place = 0; place < legend_.size(); ++place) {
            if (folded_[place]) continue;
            if (kept != place) legend_[kept] = std::move(legend_[place]);
            ++kept;
        }
        legend_.resize(kept);
    }

private:
    // Writes the entry out in the one value that refers to it.
    void fold(std::size_t place) {
        const std::size_t holder = place_sums_[place];
        folded_[place] = true;
        foldable_.erase(place);
        count_references(place, -1);
        count_references(holder, -1);
        LegendEntry& held_in = legend_[holder];
        held_in.value = replace_at_token_boundary(held_in.value, legend_[place].placeholder, legend_[place].value);
        count_references(holder, 1);
    }

    // Adds (or takes away) the references of one entry's value: each other
    // entry it names once, however often; folded entries no longer count.
    void count_references(std::size_t holder, int change) {
        std::vector<std::size_t> named;
        for (const std::string_view placeholder : path_placeholders_in(legend_[holder].value)) {
            const auto found = places_.find(placeholder);
            if (found != places_.end() && found->second != holder && !folded_[found->second]) {
                named.push_back(found->second);
            }
        }
        std::sort(named.begin(), named.end());
        named.erase(std::unique(named.begin(), named.end()), named.end());
        for (const std::size_t place : named) {
            referrers_[place] += static_cast<std::size_t>(change);
            place_sums_[place] += static_cast<std::size_t>(change) * holder;
            review(place);
        }
    }

    void review(std::size_t place) {
        if (!folded_[place] && referrers_[place] == 1 && !used_.contains(legend_[place].placeholder)) {
            foldable_.insert(place);
        } else {
            foldable_.erase(place);
        }
    }

    std::vector<LegendEntry>& legend_;
    std::unordered_set<std::string_view> used_;
    std::unordered_map<std::string_view, std::size_t> places_;
    // Counts and sums wrap as unsigned numbers do: taking away what was
    // added gives them back exactly.
    std::vector<std::size_t> referrers_;
    std::vector<std::size_t> place_sums_;
    std::vector<bool> folded_;
    std::set<std::size_t> foldable_;
};

}  // namespace

void fold_unused_legend_entries(std::vector<LegendEntry>& legend, std::string_view text) {
    LegendFolds(legend, text).fold_all();
}

}  // namespace zantibrel
