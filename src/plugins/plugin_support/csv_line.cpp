#include "plugins/plugin_support/csv_line.hpp"

#include "base/utils/unicode_space.hpp"

namespace zantibrel {

std::vector<std::string> split_csv_line(std::string_view line) {
    std::vector<std::string> cells;
    std::string field;
    bool inside_quotes = false;
    // Runs of plain bytes are copied whole; only quotes and (outside quotes)
    // commas are looked at one by one.
    for (std::size_t from = 0;;) {
        const std::string_view stops = inside_quotes ? "\"" : "\",";
        std::size_t stop = line.find_first_of(stops, from);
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
