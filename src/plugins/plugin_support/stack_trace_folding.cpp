// Stack-trace folds the trace plugins share: a deep stack cut, and the closing count of exception types.
#include "plugins/plugin_support/stack_trace_folding.hpp"

#include <algorithm>

namespace zantibrel {

std::string exception_summary_line(std::vector<std::pair<std::string_view, std::size_t>> type_counts) {
    std::stable_sort(type_counts.begin(), type_counts.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::size_t total = 0;
    std::vector<std::string> entries;
    entries.reserve(type_counts.size());
    for (const auto& [type, count] : type_counts) {
        total += count;
        entries.push_back(std::to_string(count) + " " + std::string(type));
    }
    return "[BLOCK SUMMARY] " + std::to_string(total) + " exceptions: " + join_with(entries, ", ") + "\n";
}

}  // namespace zantibrel
