// `AccessRecord`: one access line in the common form of every access-log format.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "plugins/web_log_plugin/record_text.hpp"

namespace zantibrel::web_log {

// One access line read into the common form of every access-log format.
// Every text field is present; a value the line does not carry is "-"
// unless the format says otherwise (an empty reason, an empty W3C time).
// Fields may borrow from the line the record was read from, so a record
// lives no longer than its line.
struct AccessRecord {
    RecordText source;  // the format or origin of the record
    RecordText time = RecordText::borrowed("-");
    RecordText ip = RecordText::borrowed("-");
    RecordText method = RecordText::borrowed("-");
    RecordText path = RecordText::borrowed("-");
    RecordText status = RecordText::borrowed("-");
    RecordText bytes = RecordText::borrowed("-");
    RecordText referer = RecordText::borrowed("-");
    RecordText ua = RecordText::borrowed("-");
    RecordText reason;                         // a text that goes with the status; may be empty
    RecordText raw;                            // the line the record was read from
    std::optional<std::uint64_t> duration_ms;  // whole milliseconds

    friend bool operator==(const AccessRecord&, const AccessRecord&) = default;
};

// The lower-cased field names of a W3C "#Fields:" line, or the lower-cased
// column names of a CSV header row, in line order.
using FieldNames = std::vector<std::string>;

// Counts by key, visited in bytewise key order so that a report written
// from it depends on the input only.
using CountMap = std::map<std::string, std::uint64_t, std::less<>>;

}  // namespace zantibrel::web_log
