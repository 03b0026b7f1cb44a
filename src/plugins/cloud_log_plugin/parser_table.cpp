// cloud_log's CSV and pipe-table rows read as records: times, levels and aliased columns.

#include "plugins/cloud_log_plugin/parser_table.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "base/utils/ascii.hpp"
#include "base/utils/ascii_classes.hpp"
#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/cloud_log_plugin/parser.hpp"
#include "plugins/cloud_log_plugin/parser_table_cells.hpp"
#include "plugins/plugin_support/csv_line.hpp"
#include "plugins/plugin_support/log_vocabulary.hpp"

namespace zantibrel::cloud_log {
namespace {

// A Unix time in seconds or milliseconds, or an ISO-like stamp.
bool looks_like_pipe_table_time(std::string_view cell) {
    // The length check also rejects an empty cell, for which all_of alone would return true.
    // "1700000000" (ten digits) passes, while a status such as "404" does not.
    const bool unix_time = cell.size() >= 10 && std::all_of(cell.begin(), cell.end(), is_ascii_digit);
    return unix_time || (contains(cell, "T") && contains(cell, ":"));
}

// A level word: an error level, or one of the ranks below it.
bool is_pipe_table_level(std::string_view cell) {
    static constexpr std::array<std::string_view, 5> kLevelsBelowError = {"info", "warn", "warning", "debug", "trace"};
    return is_error_level(cell) || equals_any_ignoring_ascii_case(cell, kLevelsBelowError);
}

// The returned pointer refers into `cells`, so it holds only while that vector lives unchanged;
// null means that no cell passed the test.
template <class Test>
const std::string* first_cell_where(const std::vector<std::string>& cells, Test&& test) {
    const auto cell = std::find_if(cells.begin(), cells.end(), test);
    return cell == cells.end() ? nullptr : &*cell;
}

}  // namespace

bool is_cloud_envelope_header(std::string_view name) {
    // The names of the four alias lists, lower case, sorted for lookup.
    static const std::vector<std::string> kEnvelopeNames = [] {
        std::vector<std::string> names;
        const auto add = [&](std::span<const std::string_view> aliases) {
            for (const std::string_view alias : aliases) names.push_back(ascii_lower(alias));
        };
        add(MESSAGE_HEADER_ALIASES);
        add(TIME_HEADER_ALIASES);
        add(SOURCE_HEADER_ALIASES);
        add(LEVEL_HEADER_ALIASES);
        std::sort(names.begin(), names.end());
        // unique drops only neighbouring duplicates and the binary search below needs ordered
        // names, so the sort has to come first.
        names.erase(std::unique(names.begin(), names.end()), names.end());
        return names;
    }();
    return std::binary_search(kEnvelopeNames.begin(), kEnvelopeNames.end(), ascii_lower(name));
}

// With message "up", non-envelope columns a and b holding 1 and 2, and two further cells x and y
// beyond the header, the result is "up | a=1 | b=2 / x / y". A further cell "k=3" would start its
// own item, because it contains "=".
std::string merge_structured_message_fields(const HeaderCells& headers, const std::vector<std::string>& cells,
                                            std::string_view message) {
    const std::string_view trimmed_message = trim_unicode_space(message);
    std::vector<std::string> extras;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string_view value = trim_unicode_space(cells[i]);
        // Comparing by value leaves out the message cell without knowing its index; another column
        // holding the same text is dropped as well.
        if (value.empty() || value == trimmed_message) continue;
        const std::string_view name = i < headers.size() ? std::string_view(headers[i]) : std::string_view();
        if (!name.empty()) {
            // A skipped envelope cell adds no item, so a nameless cell after it continues the last
            // item that was kept.
            if (!is_cloud_envelope_header(name)) extras.push_back(std::string(name) + "=" + std::string(value));
        } else if (contains(value, "=") || extras.empty()) {
            // The first item must be added here even without "=", since back() on an empty vector
            // is undefined.
            extras.emplace_back(value);
        } else {
            extras.back() += " / ";
            extras.back() += value;
        }
    }
    // The message goes in only after the loop, so an empty `extras` there means no item yet, and
    // nameless cells never get attached to the message itself.
    extras.insert(extras.begin(), std::string(trimmed_message));
    return join_with(extras, " | ");
}

std::optional<CloudRecord> parse_csv_record(const HeaderCells& headers, std::string_view line) {
    if (line.find(',') == std::string_view::npos) return std::nullopt;
    const std::vector<std::string> cells = split_csv_line(line);
    // A header of two or more columns demands at least two cells; a one-column header is content
    // with one.
    if (cells.size() < std::min<std::size_t>(2, headers.size())) return std::nullopt;
    auto message = pick_field_by_header_names(headers, cells, MESSAGE_HEADER_ALIASES);
    if (!message) return std::nullopt;
    CloudRecord record;
    // Column names decide the provider first; the row's own text is searched only when they name
    // none.
    const auto header_provider = infer_provider_from_headers(headers);
    record.provider = std::string(header_provider ? *header_provider : infer_provider(line));
    // A missing time becomes an empty string, whereas a missing source or level stays unset.
    record.time = pick_field_by_header_names(headers, cells, TIME_HEADER_ALIASES).value_or(std::string());
    record.source = pick_field_by_header_names(headers, cells, SOURCE_HEADER_ALIASES);
    record.level = pick_field_by_header_names(headers, cells, LEVEL_HEADER_ALIASES);
    record.message = merge_structured_message_fields(headers, cells, *message);
    return record;
}

std::optional<CloudRecord> parse_pipe_table_record(std::string_view line) {
    const auto cells = split_pipe_cells(line);
    // This check also guarantees that back() below has a cell to read.
    if (!cells || cells->size() < 2) return std::nullopt;
    // A log console's row always shows its time; a row without one is some
    // other table, whose cells a record line would lose.
    const std::string* time = first_cell_where(*cells, looks_like_pipe_table_time);
    if (time == nullptr) return std::nullopt;
    CloudRecord record;
    record.provider = std::string(infer_provider(line));
    record.time = *time;
    // The leftmost level word wins, and without one the level stays unset while the row still
    // gives a record.
    if (const std::string* level = first_cell_where(*cells, is_pipe_table_level)) record.level = *level;
    record.message = cells->back();
    return record;
}

}  // namespace zantibrel::cloud_log
