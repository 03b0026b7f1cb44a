// The access report's local tokens for addresses and user agents, and its legend lines.
#include "plugins/web_log_plugin/access_v3_tokens.hpp"

#include <algorithm>

#include "base/utils/line_rules.hpp"
#include "base/utils/text_search.hpp"
#include "plugins/web_log_plugin/classifiers.hpp"

namespace zantibrel::web_log {

namespace {

// Gives the addresses and user agents of one report short tokens and writes the legend lines that
// define them. Counts are first ranked, a token map is then built from the ranked list, and lines
// that mention a value look it up there through token_ref. The legends walk a ranked list against
// the same map, so they need both. The maps are keyed by views, so the text behind the values must
// outlive them.
constexpr std::size_t kRanked = 10;
constexpr std::size_t kRefBytes = 28;
constexpr std::size_t kDictUaBytes = 42;
constexpr std::string_view kAttackerToken = "$IP_ATK";

struct UaBase {
    std::string_view lower_part;
    std::string_view base;
};

// Its own order: crawlers before "mozilla/", so a crawler posing as a
// browser keeps its crawler token.
constexpr UaBase kUaBases[] = {
    {"kube-probe", "$UA_KUBE"},  {"elb-healthchecker", "$UA_ELB"}, {"googlebot", "$UA_BOT_GOOGLE"},
    {"bingbot", "$UA_BOT_BING"}, {"python-requests", "$UA_REQ"},   {"curl/", "$UA_CLI"},
    {"wget/", "$UA_CLI"},        {"mozilla/", "$UA_BROWSER"},
};

std::optional<std::string> render_access_dict_line(std::string_view label, const std::vector<std::string>& entries) {
    if (entries.empty()) return std::nullopt;
    std::string line = "$W|";
    line += label;
    line += '|';
    line += join_with(entries, ",");
    line += '\n';
    return line;
}

// Entries follow the rank order, not the map's order by value, and a ranked value without a token
// is left out.
template <class Describe>
std::vector<std::string> dict_entries(const RankedCounts& ranked, const AccessTokens& tokens, Describe describe) {
    std::vector<std::string> entries;
    for (const auto& [value, count] : ranked) {
        const auto token = tokens.find(value);
        if (token != tokens.end()) entries.push_back(token->second + "=" + describe(value));
    }
    return entries;
}

}  // namespace

// Only the leading ten are put in order, which is cheaper than sorting every count; the resize
// then drops the unordered rest. With three counts, all three are sorted and kept.
RankedCounts sorted_counts(const ViewCounts& counts) {
    RankedCounts ranked(counts.begin(), counts.end());
    const std::size_t kept = std::min(kRanked, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept), ranked.end(),
                      count_ranks_before);
    ranked.resize(kept);
    return ranked;
}

RankedCounts leading_counts(const RankedCounts& ranked) {
    return RankedCounts(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(std::min(kRanked, ranked.size())));
}

AccessTokens build_ip_tokens(const RankedCounts& ranked_ips, const std::set<std::string_view>& scan_sources) {
    AccessTokens tokens;
    // The host itself is never named the attacker: its requests came from a
    // local client or through a proxy, whose real source the log does not say.
    const auto attacker = std::find_if_not(scan_sources.begin(), scan_sources.end(), is_loopback_ip);
    // Entered before the numbering, so the loop below skips this address without using up a
    // number: if the second of three ranked addresses is the attacker, the tokens are $IP1,
    // $IP_ATK and $IP2.
    if (attacker != scan_sources.end()) tokens.emplace(*attacker, kAttackerToken);
    std::size_t next = 1;
    for (const auto& [ip, count] : ranked_ips) {
        if (tokens.contains(ip)) continue;
        tokens.emplace(ip, "$IP" + std::to_string(next++));
    }
    return tokens;
}

std::string_view ua_token_base(std::string_view ua) {
    for (const UaBase& entry : kUaBases) {
        if (contains_ignoring_ascii_case(ua, entry.lower_part)) return entry.base;
    }
    return "$UA";
}

// The first agent of a base gets it bare, later ones get their rank appended: browsers ranked
// first and third become $UA_BROWSER and $UA_BROWSER3. No base ends in a digit, so tokens stay
// distinct as long as each call passes a new rank.
std::string unique_token(std::string_view base, std::set<std::string>& used, std::size_t rank) {
    std::string token(base);
    if (used.contains(token)) token += std::to_string(rank);
    used.insert(token);
    return token;
}

AccessTokens build_ua_tokens(const RankedCounts& ranked_uas) {
    AccessTokens tokens;
    std::set<std::string> used;
    std::size_t rank = 0;
    for (const auto& [ua, count] : ranked_uas) tokens.emplace(ua, unique_token(ua_token_base(ua), used, ++rank));
    return tokens;
}

std::string token_ref(std::string_view value, const AccessTokens& tokens) {
    const auto token = tokens.find(value);
    // The cut text can reach 31 bytes, since trim_to adds "..." after the 28.
    return token != tokens.end() ? token->second : trim_to(value, kRefBytes);
}

std::optional<std::string> render_access_ip_dict_line(const RankedCounts& ranked_ips, const AccessTokens& tokens) {
    return render_access_dict_line("DICT_IP", dict_entries(ranked_ips, tokens, [](std::string_view ip) {
                                       return std::string(ip) + "(" + std::string(ip_class(ip)) + ")";
                                   }));
}

// A typical entry reads $UA_CLI=curl/8(Bot/Script): the class is taken from the whole agent, not
// from the cut text.
std::optional<std::string> render_access_ua_dict_line(const RankedCounts& ranked_uas, const AccessTokens& tokens) {
    return render_access_dict_line("DICT_UA", dict_entries(ranked_uas, tokens, [](std::string_view ua) {
                                       return trim_to(ua, kDictUaBytes) + "(" + std::string(ua_class(ua)) + ")";
                                   }));
}

}  // namespace zantibrel::web_log
