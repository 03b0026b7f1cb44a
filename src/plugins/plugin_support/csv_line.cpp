// A CSV line split into its cells, quotes honoured.
#include "plugins/plugin_support/csv_line.hpp"

#include "base/utils/unicode_space.hpp"

namespace zantibrel {

namespace {

// The next quote, or outside quotes the next quote or comma, at or after
// `from`: one look at each byte, where find_first_of searches its set of
// stops once for every byte.
std::size_t next_stop(std::string_view line, std::size_t from, bool inside_quotes) {
    if (inside_quotes) return line.find('"', from);
    for (; from < line.size(); ++from) {
        if (line[from] == '"' || line[from] == ',') return from;
    }
    return std::string_view::npos;
}

}  // namespace

std::vector<std::string> split_csv_line(std::string_view line) {
    std::vector<std::string> cells;
    std::string field;
    bool inside_quotes = false;
    // Runs of plain bytes are copied whole; only quotes and (outside quotes)
    // commas are looked at one by one.
    for (std::size_t from = 0;;) {
        std::size_t stop = next_stop(line, from, inside_quotes);
        field.append(line.substr(from, stop == std::string_view::npos ? stop : stop - from));
        if (stop == std::string_view::npos) break;
        if (line[stop] == ',') {
            cells.emplace_back(trim_unicode_space(field));
            field.clear();
        } else if (inside_quotes && stop + 1 < line.size() && line[stop + 1] == '"') {
            field += '"';
            ++stop;
        } else {
            inside_quotes = !inside_quotes;
        }
        from = stop + 1;
    }
    cells.emplace_back(trim_unicode_space(field));
    return cells;
}

}  // namespace zantibrel
