// Dropping the dictionary entries of a result that nothing in it references.

#include "core/compression_pipeline/unreferenced_entries.hpp"

#include <algorithm>
#include <vector>

#include "core/compression_pipeline/placeholder_entries.hpp"

namespace zantibrel {

namespace {

template <class Output>
void drop_unreferenced(Output& output) {
    const auto sections = numbered_sections(output.dictionary);
    // Most small results hold no entry: nothing to read.
    if (std::all_of(sections.begin(), sections.end(), [](const StringMap* section) { return section->empty(); })) {
        return;
    }
    SectionEntries taken = take_numbered_entries(output.dictionary);
    EntryIndex index(taken);
    if (index.size() > 0) {
        std::vector<bool> reached(index.size(), false);
        {
            // This road's results are of small inputs: one range, searched
            // on the caller's thread.
            std::vector<RangeFindings> findings;
            findings.push_back(search_range(output.tokens, 0, output.tokens.size(), index));
            for (const std::size_t entry : reachable_entries(findings, index)) reached[entry] = true;
        }
        index.keep_only_lookup();
        drop_unreached_entries(taken, index, reached);
    }
    fill_numbered_sections(output.dictionary, std::move(taken));
}

}  // namespace

void drop_unreferenced_entries(CompressionOutput& output) { drop_unreferenced(output); }

void drop_unreferenced_entries(RunCompressionOutput& output) { drop_unreferenced(output); }

}  // namespace zantibrel
