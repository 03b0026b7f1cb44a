// Dropping the dictionary entries of a result that nothing in it references.

#include "core/compression_pipeline/unreferenced_entries.hpp"

#include <algorithm>
#include <vector>

#include "core/compression_pipeline/placeholder_entries.hpp"

namespace zantibrel {

namespace {

template <class Output>
void drop_unreferenced(Output& output, SectionEntries taken) {
    EntryIndex index(taken);
    if (index.size() > 0) {
        std::vector<bool> reached(index.size(), false);
        {
            // This road's results are of small inputs: one range, searched
            // on the caller's thread.
            std::vector<RangeFindings<std::size_t>> findings;
            findings.push_back(search_range<std::size_t>(output.tokens, 0, output.tokens.size(), index));
            for (const std::size_t entry : reachable_entries(findings, index)) reached[entry] = true;
        }
        index.keep_only_lookup();
        drop_unreached_entries(taken, index, reached);
    }
    hold_numbered_entries(output, std::move(taken));
}

// Whether any numbered section holds an entry: most small results hold none.
bool holds_numbered_entries(Dictionary& dictionary) {
    const auto sections = numbered_sections(dictionary);
    return std::any_of(sections.begin(), sections.end(), [](const StringMap* section) { return !section->empty(); });
}

}  // namespace

void drop_unreferenced_entries(CompressionOutput& output) {
    if (holds_numbered_entries(output.dictionary)) drop_unreferenced(output, take_numbered_entries(output.dictionary));
}

void drop_unreferenced_entries(RunCompressionOutput& output, SectionEntries entries) {
    drop_unreferenced(output, std::move(entries));
}

}  // namespace zantibrel
