// cloud_log's CSV exports whose quoted fields span lines: quote state and logical records.

#include "plugins/cloud_log_plugin/multiline_csv.hpp"

#include <string>

#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "base/utils/unicode_space.hpp"
#include "plugins/cloud_log_plugin/parser_table.hpp"
#include "plugins/cloud_log_plugin/parser_table_cells.hpp"

namespace zantibrel::cloud_log {
namespace {

// Whether the text read so far stands inside a quoted CSV field. Fed piece
// by piece, it needs no second walk over what it has read: a doubled quote
// never straddles two pieces, since the pieces of a record are lines joined
// by line feeds.
class CsvQuoteState {
public:
    void feed(std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '"') continue;
            if (inside_ && i + 1 < text.size() && text[i + 1] == '"') {
                ++i;  // an escaped quote inside a quoted field
            } else {
                inside_ = !inside_;
            }
        }
    }
    bool balanced() const { return !inside_; }

private:
    bool inside_ = false;
};

// Physical lines joined into logical records wherever a quoted field runs
// over a line break; a record left open at the end is kept when not blank.
std::vector<std::string> join_logical_records(const std::vector<std::string_view>& lines) {
    std::vector<std::string> records;
    std::string pending;
    CsvQuoteState quotes;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (!pending.empty()) pending += '\n';
        pending += lines[i];
        quotes.feed(lines[i]);
        if (quotes.balanced()) {
            records.push_back(std::move(pending));
            pending.clear();
        }
    }
    if (!is_blank(pending)) records.push_back(std::move(pending));
    return records;
}

}  // namespace

bool csv_quotes_balanced(std::string_view text) {
    CsvQuoteState quotes;
    quotes.feed(text);
    return quotes.balanced();
}

std::optional<std::vector<CloudRecord>> read_multiline_csv_records(std::string_view text) {
    if (!contains(text, "Traceback (most recent call last):\n")) return std::nullopt;
    const std::vector<std::string_view> lines = split_lines_crlf_or_lf(text);
    if (lines.empty()) return std::nullopt;
    const auto header = parse_csv_header(trim_unicode_space(lines.front()));
    if (!header) return std::nullopt;
    // A line that is no record of the export (a blank one aside) is not the
    // export's to leave out: the text is then read line by line.
    std::vector<CloudRecord> records;
    for (const std::string& logical : join_logical_records(lines)) {
        std::optional<CloudRecord> record = parse_csv_record(*header, logical);
        if (!record) {
            if (is_blank(logical)) continue;
            return std::nullopt;
        }
        records.push_back(std::move(*record));
    }
    if (records.empty()) return std::nullopt;
    return records;
}

}  // namespace zantibrel::cloud_log
