// The entries a restore can reach, and taking out those it cannot.

#include "core/compression_pipeline/placeholder_entries.hpp"

namespace zantibrel {

std::vector<std::size_t> reachable_entries(const std::vector<RangeFindings>& findings, const EntryIndex& index) {
    std::vector<bool> met(index.size(), false);
    std::vector<std::size_t> order;
    const auto reach = [&](std::size_t entry) {
        if (met[entry]) return;
        met[entry] = true;
        order.push_back(entry);
    };
    for (const RangeFindings& range : findings) {
        for (const std::size_t entry : range.entries) reach(entry);
    }
    for (std::size_t next = 0; next < order.size(); ++next) {
        stop_if_asked_now_and_then();
        if (!index.may_name_placeholders(order[next])) continue;
        for_each_placeholder(index.value(order[next]), [&](std::string_view word) {
            if (const std::size_t entry = index.find(word); entry != EntryIndex::kNone) reach(entry);
        });
    }
    return order;
}

void drop_unreached_entries(SectionEntries& sections, const EntryIndex& index, const std::vector<bool>& reached) {
    for (SectionList& section : sections) {
        section.keep_if([&](std::string_view key) {
            const std::size_t entry = index.find(key);
            return entry == EntryIndex::kNone || reached[entry];
        });
    }
}

}  // namespace zantibrel
