// cloud_log's records: CloudRecord and the header cells of a table.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Everything of the cloud log plugin lives in namespace zantibrel::cloud_log:
// the web log plugin has functions of the same names (parse_csv_record,
// parse_json_record, ...) with other rules.
namespace zantibrel::cloud_log {

// The clouds a record can be attributed to; "cloud" when none is recognised.
inline constexpr std::string_view kProviderAws = "aws";
inline constexpr std::string_view kProviderGcp = "gcp";
inline constexpr std::string_view kProviderAzure = "azure";
inline constexpr std::string_view kProviderAliyun = "aliyun";
inline constexpr std::string_view kProviderTencent = "tencent";
inline constexpr std::string_view kProviderHuawei = "huawei";
inline constexpr std::string_view kProviderCloudflare = "cloudflare";
inline constexpr std::string_view kProviderOci = "oci";
inline constexpr std::string_view kProviderGeneric = "cloud";

// One parsed line of a cloud log tool's output. Texts are kept as the input
// wrote them: the output side shortens time and source itself.
struct CloudRecord {
    std::string provider;               // one of the provider names above, never empty
    std::string time;                   // empty when the format gave none
    std::string message;                // for table and JSON rows possibly enriched
    std::optional<std::string> source;  // log group, stream, resource, request id ...
    std::optional<std::string> level;   // severity as written, letter case kept
    // A JSON record in which a member besides its message, time and source
    // names an error: its compact forms would lose that error, so it stays
    // as written.
    bool names_a_left_out_error = false;
    // A JSON record's line as written: its members are content that no record
    // line keeps, so it is written back whole unless an access summary counts
    // it.
    std::optional<std::string> as_written = std::nullopt;

    bool operator==(const CloudRecord&) const = default;
};

// The cells of a header line (CSV or pipe table), in column order, case kept.
using HeaderCells = std::vector<std::string>;

}  // namespace zantibrel::cloud_log
