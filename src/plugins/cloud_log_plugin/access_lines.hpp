// CloudAccessRecord: a cloud record read as an HTTP access line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugins/cloud_log_plugin/types.hpp"

namespace zantibrel::cloud_log {

// One cloud record read as an HTTP access line of an application server
// ("INFO: 10.0.0.1:80 - "GET /path HTTP/1.1" 200 OK"). Time and source are
// already in their compact output forms.
struct CloudAccessRecord {
    std::string provider;
    std::string time;
    std::string level;
    std::string ip;  // the client address without its port
    std::string method;
    std::string path;
    std::string status;  // exactly three digits
    std::string reason;  // white-space runs made one blank; may be empty
    std::optional<std::string> source;

    bool operator==(const CloudAccessRecord&) const = default;
};

// The access line in the record's message, if the whole trimmed message is one.
std::optional<CloudAccessRecord> parse_access_record(const CloudRecord& record);

// The words of the text joined by one blank.
std::string compact_spaces(std::string_view text);

}  // namespace zantibrel::cloud_log
