// The access report's local tokens for addresses and user agents ("$IP1", "$UA_BROWSER", …).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plugins/web_log_plugin/access_report.hpp"

namespace zantibrel::web_log {

// Report-local tokens ("$IP1", "$IP_ATK", "$UA_BROWSER"...) by value; they
// never enter the result's dictionary, the report's legend lines define them.
using AccessTokens = std::map<std::string_view, std::string>;

// The ten largest counts, count descending then key ascending.
RankedCounts sorted_counts(const ViewCounts& counts);
// The first ten entries of a ranked list.
RankedCounts leading_counts(const RankedCounts& ranked);

AccessTokens build_ip_tokens(const RankedCounts& ranked_ips, const std::set<std::string_view>& scan_sources);
AccessTokens build_ua_tokens(const RankedCounts& ranked_uas);
std::string_view ua_token_base(std::string_view ua);
std::string unique_token(std::string_view base, std::set<std::string>& used, std::size_t rank);

// The value's token, else the value cut to 28 bytes.
std::string token_ref(std::string_view value, const AccessTokens& tokens);
// "-" for no value, the one value's token_ref, or "Mixed(n)": of distinct
// values, in a set or a sorted vector.
template <class Values = std::set<std::string_view>>
std::string token_set_ref(const Values& values, const AccessTokens& tokens) {
    if (values.empty()) return "-";
    if (values.size() == 1) return token_ref(*values.begin(), tokens);
    return "Mixed(" + std::to_string(values.size()) + ")";
}

// The legend lines, each with its line feed; none when no ranked value has
// a token.
std::optional<std::string> render_access_ip_dict_line(const RankedCounts& ranked_ips, const AccessTokens& tokens);
std::optional<std::string> render_access_ua_dict_line(const RankedCounts& ranked_uas, const AccessTokens& tokens);

}  // namespace zantibrel::web_log
