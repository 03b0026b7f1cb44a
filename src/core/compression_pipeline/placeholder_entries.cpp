// The entries a restore can reach, and taking out those it cannot.

#include "core/compression_pipeline/placeholder_entries.hpp"

namespace zantibrel {

template <class Entry>
std::vector<Entry> reachable_entries(std::vector<RangeFindings<Entry>>& findings, const EntryIndex& index) {
    std::vector<bool> met(index.size(), false);
    std::vector<Entry> order;
    // Its room is taken as it is filled: grown by doubling, a large list
    // would leave its earlier copies behind.
    order.reserve(index.size());
    const auto reach = [&](std::size_t entry) {
        if (met[entry]) return;
        met[entry] = true;
        order.push_back(static_cast<Entry>(entry));
    };
    for (RangeFindings<Entry>& range : findings) {
        for (const Entry entry : range.entries) reach(entry);
        release_list(range.entries);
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

template std::vector<std::uint32_t> reachable_entries(std::vector<RangeFindings<std::uint32_t>>&, const EntryIndex&);
template std::vector<std::size_t> reachable_entries(std::vector<RangeFindings<std::size_t>>&, const EntryIndex&);

void drop_unreached_entries(SectionEntries& sections, const EntryIndex& index, const std::vector<bool>& reached) {
    for (SectionList& section : sections) {
        section.keep_if([&](std::string_view key) {
            const std::size_t entry = index.find(key);
            return entry == EntryIndex::kNone || reached[entry];
        });
    }
}

}  // namespace zantibrel
