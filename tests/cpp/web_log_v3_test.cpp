/*
 * Checks the longer report form that replaces addresses and agents with short tokens and groups
 * requests into routines, scans and bursts. Some tests render the whole report through `v3_of` and
 * pick lines by prefix; others call the collecting, token and rendering functions directly. Whole
 * reports need at least 24 records, so smaller inputs are topped up with plain requests. Those
 * added requests also count in the address ranks, which decides the token numbers expected below.
 */
#include <gtest/gtest.h>

#include <limits>

#include "plugins/web_log_plugin/access_v3_lines.hpp"
#include "plugins/web_log_plugin/access_v3_report.hpp"
#include "plugins/web_log_plugin/access_v3_tokens.hpp"
#include "web_log_test_lines.hpp"

namespace zantibrel::web_log {
namespace {

using testing::lines_with;

// The default agent is classed as a bot and the source is one that adds no noise field, so plain
// records stay out of scans and bursts. All share the time "t", hence windows such as t..t unless
// a test sets its own.
AccessRecord record(std::string_view ip, std::string_view path, std::string_view status,
                    std::string_view ua = "curl/8.0") {
    AccessRecord r;
    r.source = "WEB";
    r.time = "t";
    r.ip = ip;
    r.method = "GET";
    r.path = path;
    r.status = status;
    r.bytes = "1";
    r.referer = "-";
    r.ua = ua;
    r.reason = status_reason(status);
    r.raw = "raw";
    return r;
}

// The records, then plain curl requests up to `total` records.
std::vector<AccessRecord> with_filler(std::vector<AccessRecord> records, std::size_t total) {
    while (records.size() < total) records.push_back(record("10.0.0.1", "/api/items", "200"));
    // Fillers go at the end, so the given records keep their positions and their times. A list
    // that already has `total` records comes back as it is.
    return records;
}

std::vector<AccessRecord> repeated(const AccessRecord& r, std::size_t count) {
    return std::vector<AccessRecord>(count, r);
}

// The parts keep their order, which decides the first and last times of any window.
std::vector<AccessRecord> joined(std::initializer_list<std::vector<AccessRecord>> parts) {
    std::vector<AccessRecord> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// One route table serves both the statistics and the writer, and must be built from the same
// records, as it is read by record index.
std::string v3_of(const std::vector<AccessRecord>& records) {
    std::string out;
    const RecordRoutes routes(records);
    append_access_v3_ir(out, records, routes, collect_access_summary_stats(records, routes));
    return out;
}

TEST(AccessV3, WrittenFromTwentyFourRecordsOnly) {
    EXPECT_EQ(v3_of(with_filler({}, 23)), "");
    // At the threshold the dictionaries come first, so that the tokens used in later lines are
    // already explained. The average is "-" because no record has a duration.
    EXPECT_EQ(v3_of(with_filler({}, 24)),
              "$W|DICT_IP|$IP1=10.0.0.1(Internal)\n"
              "$W|DICT_UA|$UA_CLI=curl/8.0(Bot/Script)\n"
              "$W|DIAG|err_rate=0.0%|4xx=0|5xx=0\n"
              "$W|ROUTINE|kind=bot|200 OK|GET /api/items|count=24|ips=$IP1|ua=$UA_CLI|avg_ms=-\n");
}

TEST(AccessV3, ErrorRateRoundsHalvesToEvenAndNamesNoiseForProxySources) {
    // The errors come first and the rest are plain requests. Only the last record carries the
    // source, so a single record is enough to bring in the noise counts. The `at(0)` throws when
    // no such line exists, which fails the test.
    const auto diag = [](std::size_t total, std::size_t errors, std::string_view source) {
        std::vector<AccessRecord> records;
        for (std::size_t i = 0; i < errors; ++i) records.push_back(record("10.0.0.1", "/x", "500"));
        records = with_filler(std::move(records), total);
        records.back().source = source;
        return lines_with(v3_of(records), "$W|DIAG|").at(0);
    };
    // 1 of 400 is 0.25% and 5 of 400 is 1.25%; both halves go to the even digit, 0.2 and 1.2. 3 of
    // 400 is 0.75% and goes to 0.8, also even. The noise cases count all 24 fillers as bots, and
    // the source name must match in case, as "envoy" adds nothing.
    const std::tuple<std::size_t, std::size_t, std::string_view, std::string_view> cases[] = {
        {400, 1, "WEB", "$W|DIAG|err_rate=0.2%|4xx=0|5xx=1"},
        {400, 5, "WEB", "$W|DIAG|err_rate=1.2%|4xx=0|5xx=5"},
        {400, 3, "WEB", "$W|DIAG|err_rate=0.8%|4xx=0|5xx=3"},
        {30, 3, "WEB", "$W|DIAG|err_rate=10.0%|4xx=0|5xx=3"},
        {24, 24, "WEB", "$W|DIAG|err_rate=100.0%|4xx=0|5xx=24"},
        {24, 0, "Envoy", "$W|DIAG|err_rate=0.0%|4xx=0|5xx=0|noise=health:0,static:0,bot:24"},
        {24, 0, "IIS_W3C", "$W|DIAG|err_rate=0.0%|4xx=0|5xx=0|noise=health:0,static:0,bot:24"},
        {24, 0, "CloudFront", "$W|DIAG|err_rate=0.0%|4xx=0|5xx=0|noise=health:0,static:0,bot:24"},
        {24, 0, "envoy", "$W|DIAG|err_rate=0.0%|4xx=0|5xx=0"},
    };
    for (const auto& [total, errors, source, line] : cases) EXPECT_EQ(diag(total, errors, source), line) << line;
}

TEST(AccessV3, RoutineKindsFollowHealthThenStaticThenBots) {
    // Order decides where rules overlap: a font fetched by curl is static, not bot, and a probe
    // agent makes /metrics health whatever its path. "/ping" must be the whole path, give or take
    // a closing slash. "ready" counts at the start of a segment, so "ready-ish" matches and
    // "notready" does not.
    const std::tuple<std::string_view, std::string_view, std::string_view> cases[] = {
        {"/PING", "Mozilla/5.0", "health"},
        {"/ping/", "Mozilla/5.0", "health"},
        {"/ping/x", "Mozilla/5.0", "routine"},
        {"/api/healthz", "Mozilla/5.0", "health"},
        {"/internal/liveness/x", "Mozilla/5.0", "health"},
        {"/api/v1/READY", "Mozilla/5.0", "health"},
        {"/xhealth/ready-ish", "Mozilla/5.0", "health"},
        {"/xhealth/notready", "Mozilla/5.0", "routine"},
        {"/static/app.JS?v=3", "Mozilla/5.0", "static"},
        {"/x.woff2", "curl/8.0", "static"},
        {"/docs", "Mozilla/5.0 (compatible; Googlebot/2.1)", "bot"},
        {"/docs", "curl/8.5.0", "bot"},
        {"/metrics", "kube-probe/1.29", "health"},
        {"/docs", "Go-http-client/1.1", "bot"},
        {"/docs", "Mozilla/5.0", "routine"},
    };
    // The path is turned into a route first, as in a report, so a query such as "?v=3" is gone
    // before the file ending is looked at.
    for (const auto& [path, ua, kind] : cases) EXPECT_EQ(routine_kind(normalize_route(path), ua), kind) << path;
}

TEST(AccessV3, AddressTokensGiveTheAttackerItsOwnAndNumberTheRest) {
    struct Case {
        std::string_view why;
        std::vector<std::pair<std::string_view, std::uint64_t>> counts;
        std::set<std::string_view> scan_sources;
        std::string_view dict_line;
        std::map<std::string_view, std::string> tokens;
    };
    const Case cases[] = {
        {"the most frequent address scans",
         {{"10.0.0.5", 9}, {"203.0.113.9", 3}, {"198.51.100.4", 2}},
         {"10.0.0.5"},
         "$W|DICT_IP|$IP_ATK=10.0.0.5(Internal),$IP1=203.0.113.9(Documentation/Scanner),"
         "$IP2=198.51.100.4(Documentation/Edge)\n",
         {{"10.0.0.5", "$IP_ATK"}, {"203.0.113.9", "$IP1"}, {"198.51.100.4", "$IP2"}}},
        {"two scan sources: the bytewise smaller one",
         {{"10.0.0.9", 4}, {"10.0.0.10", 1}},
         {"10.0.0.9", "10.0.0.10"},
         "$W|DICT_IP|$IP1=10.0.0.9(Internal),$IP_ATK=10.0.0.10(Internal)\n",
         {{"10.0.0.10", "$IP_ATK"}, {"10.0.0.9", "$IP1"}}},
        {"the host itself is never the attacker",
         {{"127.0.0.1", 15}, {"10.0.0.7", 2}},
         {"127.0.0.1"},
         "$W|DICT_IP|$IP1=127.0.0.1(Internal),$IP2=10.0.0.7(Internal)\n",
         {{"127.0.0.1", "$IP1"}, {"10.0.0.7", "$IP2"}}},
        {"a remote scan source beside the host itself",
         {{"127.0.0.1", 15}, {"203.0.113.9", 2}},
         {"127.0.0.1", "203.0.113.9"},
         "$W|DICT_IP|$IP1=127.0.0.1(Internal),$IP_ATK=203.0.113.9(Documentation/Scanner)\n",
         {{"127.0.0.1", "$IP1"}, {"203.0.113.9", "$IP_ATK"}}},
        {"equal counts rank bytewise",
         {{"9.9.9.9", 2}, {"10.0.0.2", 2}, {"-", 1}},
         {},
         "$W|DICT_IP|$IP1=10.0.0.2(Internal),$IP2=9.9.9.9(External),$IP3=-(Unknown)\n",
         {{"10.0.0.2", "$IP1"}, {"9.9.9.9", "$IP2"}, {"-", "$IP3"}}},
    };
    for (const Case& c : cases) {
        ViewCounts counts(c.counts.begin(), c.counts.end());
        // Tokens are numbered in the order of this list, so it has to be ranked before they are
        // built, and the legend must use the same list.
        const RankedCounts ranked = sorted_counts(counts);
        const AccessTokens tokens = build_ip_tokens(ranked, c.scan_sources);
        EXPECT_EQ(tokens, (AccessTokens(c.tokens.begin(), c.tokens.end()))) << c.why;
        EXPECT_EQ(render_access_ip_dict_line(ranked, tokens), std::string(c.dict_line)) << c.why;
    }
}

TEST(AccessV3, AScanSourceOutsideTheTopTenKeepsItsTokenButNoLegendEntry) {
    ViewCounts counts;
    std::vector<std::string> ips;
    // All the strings are in place before the map takes keys from them. The keys are views, and a
    // vector that grows afterwards could move the text they point at.
    for (int i = 0; i < 11; ++i) ips.push_back("10.0.1." + std::to_string(i));
    for (int i = 0; i < 10; ++i) counts[ips[i]] = 5;
    counts[ips[10]] = 1;
    const RankedCounts ranked = sorted_counts(counts);
    // The ranked list stops at ten, which leaves the eleventh address, with its single request,
    // outside it.
    ASSERT_EQ(ranked.size(), 10u);
    const AccessTokens tokens = build_ip_tokens(ranked, {ips[10]});
    EXPECT_EQ(token_ref(ips[10], tokens), "$IP_ATK");
    // Ten numbered tokens plus $IP_ATK, which is added although its address is not in the ranked
    // list.
    EXPECT_EQ(tokens.size(), 11u);
    const std::string line = render_access_ip_dict_line(ranked, tokens).value();
    EXPECT_EQ(line.find("$IP_ATK"), std::string::npos) << line;
    EXPECT_NE(line.find("$IP10=10.0.1.9(Internal)"), std::string::npos) << line;
}

TEST(AccessV3, AgentTokensTakeTheirBaseFirstAndTheirRankAfter) {
    const std::string long_browser = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Chrome/120.0";
    // "Mozilla/5.0 " is 12 bytes, so 30 more make 42, the longest agent shown whole, and 31 more
    // make one that is cut.
    const std::string exactly_42 = "Mozilla/5.0 " + std::string(30, 'b');
    const std::string ua_43 = "Mozilla/5.0 " + std::string(31, 'c');
    ViewCounts counts = {{long_browser, 9},        {exactly_42, 8},
                         {"curl/8.0", 7},          {ua_43, 6},
                         {"kube-probe/1.29", 5},   {"Mozilla/5.0 (compatible; bingbot/2.0)", 4},
                         {"Go-http-client/1.1", 3}};
    const RankedCounts ranked = sorted_counts(counts);
    const AccessTokens tokens = build_ua_tokens(ranked);
    // The number is the agent's rank among all agents, not among those with the same base: the
    // second browser is at rank 2 and the third at rank 4, after curl, so there is no
    // $UA_BROWSER3. The first holder of a base goes without a number. The long browser's 42 bytes
    // end in a space, which stays before the dots.
    EXPECT_EQ(render_access_ua_dict_line(ranked, tokens),
              "$W|DICT_UA|$UA_BROWSER=Mozilla/5.0 (Windows NT 10.0; Win64; x64) ...(Browser),"
              "$UA_BROWSER2=" +
                  exactly_42 +
                  "(Browser),$UA_CLI=curl/8.0(Bot/Script),"
                  "$UA_BROWSER4=" +
                  ua_43.substr(0, 42) +
                  "...(Browser),$UA_KUBE=kube-probe/1.29(Health/Kubernetes),"
                  "$UA_BOT_BING=Mozilla/5.0 (compatible; bingbot/2.0)(Bot/Bing),$UA=Go-http-client/1.1(Bot/Script)\n");
}

TEST(AccessV3, ReferencesUseTheTokenOrTheValueCutTo28Bytes) {
    // With only one address in the table, the other calls go down the path for values without a
    // token.
    const AccessTokens tokens = {{"10.0.0.1", "$IP1"}};
    EXPECT_EQ(token_ref("10.0.0.1", tokens), "$IP1");
    EXPECT_EQ(token_ref("192.168.1.200", tokens), "192.168.1.200");
    EXPECT_EQ(token_ref("2001:0db8:85a3:0000:0000:8a2e:0370:7334", tokens), "2001:0db8:85a3:0000:0000:8a2...");
    // An empty set reads "-", a single value reads just as it would alone, and two or more give
    // only their number.
    EXPECT_EQ(token_set_ref({}, tokens), "-");
    EXPECT_EQ(token_set_ref({"192.168.1.200"}, tokens), "192.168.1.200");
    EXPECT_EQ(token_set_ref({"10.0.0.1", "a", "b"}, tokens), "Mixed(3)");
}

TEST(AccessV3, RoutinesSkipSingleRoutineShapesAndStopAtEight) {
    // Twelve plain shapes seen once each, beside errors that join no routine.
    std::vector<AccessRecord> once;
    for (int i = 0; i < 12; ++i) once.push_back(record("10.0.0.1", "/once" + std::to_string(i), "200", "Java/17"));
    // Twelve errors bring the total to 24 so that the report is written, and add no routine of
    // their own.
    const auto errors = repeated(record("10.0.0.1", "/boom", "500", "Java/17"), 12);
    EXPECT_EQ(lines_with(v3_of(joined({once, errors})), "$W|ROUTINE|").size(), 0u);

    // One health check among them is still shown.
    auto with_health = joined({once, repeated(record("10.0.0.1", "/healthz", "200", "Java/17"), 1), errors});
    EXPECT_EQ(lines_with(v3_of(with_health), "$W|ROUTINE|"),
              std::vector<std::string>{"$W|ROUTINE|kind=health|200 OK|GET /healthz|count=1|ips=$IP1|ua=$UA|avg_ms=-"});

    // Ten shapes seen twice or more: the eight busiest; equal counts by route.
    std::vector<AccessRecord> shapes;
    // Two shapes with four copies and eight with two make 8 + 16 = 24 records, so no filler is
    // needed and no further routine joins the list.
    for (int s = 0; s < 10; ++s) {
        const std::string route = "/s" + std::to_string(s);
        const auto copies = repeated(record("10.0.0.1", route, s == 1 ? "206" : "200", "Java/17"), s < 2 ? 4 : 2);
        shapes.insert(shapes.end(), copies.begin(), copies.end());
    }
    const std::vector<std::string> shown = lines_with(v3_of(shapes), "$W|ROUTINE|");
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown[0], "$W|ROUTINE|kind=routine|200 OK|GET /s0|count=4|ips=$IP1|ua=$UA|avg_ms=-");
    // 206 has no reason text here, so the space after the status stands alone. The line follows
    // /s0 because their counts are equal and the route decides.
    EXPECT_EQ(shown[1], "$W|ROUTINE|kind=routine|206 |GET /s1|count=4|ips=$IP1|ua=$UA|avg_ms=-");
    // /s8 and /s9 also have two copies but fall past the eighth place.
    EXPECT_TRUE(shown[7].starts_with("$W|ROUTINE|kind=routine|200 OK|GET /s7|count=2|")) << shown[7];
}

// Routines alike in count, kind and route follow their key,
// "{kind}|{status}|{method}|{route}", byte by byte: a status that is a
// prefix of another comes after it, as "|" sorts after the digits.
TEST(AccessV3, RoutinesAlikeInCountKindAndRouteFollowTheirKey) {
    const std::pair<std::string_view, std::string_view> shapes_in_key_order[] = {
        {"200", "GET"}, {"200", "POST"}, {"204", "GET"}, {"20", "GET"}};
    std::vector<AccessRecord> records;
    // The shapes go in as 3, 1, 0, 2, so neither input order nor its reverse can pass for key
    // order.
    for (const std::size_t at : {3, 1, 0, 2}) {
        AccessRecord r = record("10.0.0.1", "/r", shapes_in_key_order[at].first, "Java/17");
        r.method = shapes_in_key_order[at].second;
        // Each record goes in twice because a plain routine seen once is not shown.
        records.push_back(r);
        records.push_back(r);
    }
    std::vector<std::string> expected;
    for (const auto& [status, method] : shapes_in_key_order) {
        expected.push_back("$W|ROUTINE|kind=routine|" + std::string(status) + " " + std::string(status_reason(status)) +
                           "|" + std::string(method) + " /r|count=2|ips=$IP1|ua=$UA|avg_ms=-");
    }
    std::vector<std::string> shown;
    for (const std::string& line : lines_with(v3_of(with_filler(records, 24)), "$W|ROUTINE|")) {
        // The 16 fillers form a routine of their own on another route, which this filter leaves
        // out.
        if (line.find(" /r|") != std::string::npos) shown.push_back(line);
    }
    EXPECT_EQ(shown, expected);
}

// A routine names its one address or agent, else counts the distinct ones,
// however often each repeats and in whatever order.
TEST(AccessV3, RoutineCountsDistinctAddressesAndAgents) {
    struct Case {
        std::vector<std::pair<std::string_view, std::string_view>> clients;  // ip, ua
        std::string_view expected;
    };
    // The third case has the addresses .3, .2, .1, .3, .2 and the agents a, b, a, c, a: three
    // distinct values each, with repeats that are not next to one another.
    const Case cases[] = {
        {{{"10.0.0.1", "Java/17"}, {"10.0.0.1", "Java/17"}}, "|ips=10.0.0.1|ua=Java/17|"},
        {{{"10.0.0.1", "Java/17"}, {"10.0.0.2", "Java/17"}, {"10.0.0.1", "Java/17"}}, "|ips=Mixed(2)|ua=Java/17|"},
        {{{"10.0.0.3", "a/1"}, {"10.0.0.2", "b/1"}, {"10.0.0.1", "a/1"}, {"10.0.0.3", "c/1"}, {"10.0.0.2", "a/1"}},
         "|ips=Mixed(3)|ua=Mixed(3)|"},
    };
    for (const Case& c : cases) {
        std::vector<AccessRecord> records;
        for (const auto& [ip, ua] : c.clients) records.push_back(record(ip, "/t", "200", ua));
        // Calling the collector directly avoids the 24-record minimum, so no filler mixes with the
        // few clients of a case.
        const AccessV3Collection collection = collect_access_v3_collection(records, RecordRoutes(records));
        ASSERT_EQ(collection.routine_groups.size(), 1u);
        // With empty token tables a single address or agent is written as its own text instead of
        // a token.
        const std::string line = render_access_routine_line(collection.routine_groups.begin()->second, {}, {});
        EXPECT_NE(line.find(c.expected), std::string::npos) << line;
    }
}

TEST(AccessV3, AverageIsOverTimedRecordsAndSaturatesRatherThanWraps) {
    AccessRoutine routine;
    EXPECT_EQ(render_routine_avg_ms(routine), "-");
    // All records share one shape, so they end up in one group and its average covers the whole
    // list.
    auto timed = [](std::vector<std::optional<std::uint64_t>> durations) {
        std::vector<AccessRecord> records;
        for (const auto& d : durations) {
            records.push_back(record("10.0.0.1", "/t", "200", "Java/17"));
            records.back().duration_ms = d;
        }
        const AccessV3Collection collection = collect_access_v3_collection(records, RecordRoutes(records));
        return render_routine_avg_ms(collection.routine_groups.begin()->second);
    };
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(timed({10, 10, 11}), "10");
    // The average is 301 / 2 = 150, rounded down. Dividing by all five records would give 60.
    EXPECT_EQ(timed({100, std::nullopt, 201, std::nullopt, std::nullopt}), "150");
    EXPECT_EQ(timed({kMax, kMax}), std::to_string(kMax / 2));
}

TEST(AccessV3, ScansNeedFiveRequestsOnFourRoutesOrTwoProbes) {
    // The fillers succeed and come from another address, so the only possible scan source is the
    // one that sends these paths.
    const auto scans_of = [](std::vector<std::string_view> paths) {
        std::vector<AccessRecord> records;
        for (const std::string_view path : paths) records.push_back(record("203.0.113.9", path, "404"));
        return lines_with(v3_of(with_filler(std::move(records), 24)), "!$W|SCAN|");
    };
    // targets=5 counts the requests, with the repeated /a, while the sample lists each path once.
    EXPECT_EQ(scans_of({"/a", "/b", "/c", "/d", "/a"}),
              std::vector<std::string>{"!$W|SCAN|source=$IP_ATK|ua=$UA_CLI|window=t..t|targets=5|sample=/a,/b,/c,/d"});
    // Only two routes are touched here, but two of the five requests go to a probe path, and the
    // repeat of that path counts.
    EXPECT_EQ(scans_of({"/.env", "/.env", "/a", "/a", "/a"}).size(), 1u);
    // Five requests reach only three routes and none is a probe; the next case has four routes but
    // one request too few.
    EXPECT_EQ(scans_of({"/a", "/b", "/c", "/a", "/b"}).size(), 0u);
    EXPECT_EQ(scans_of({"/a", "/b", "/c", "/d"}).size(), 0u);
}

TEST(AccessV3, ScanAndBurstLinesReadAsTheirExamples) {
    std::vector<AccessRecord> records;
    // Nine requests cover five different paths, so the line says targets=9 while the sample holds
    // five, sorted bytewise: "/.env" before "/.git/config", and both before "/admin".
    const std::string_view probes[] = {"/.env",  "/wp-login.php", "/admin", "/.git/config", "/backup.zip",
                                       "/admin", "/.env",         "/.env",  "/.env"};
    for (std::size_t i = 0; i < std::size(probes); ++i) {
        // Statuses alternate between 404 and 403, and all nine requests still count towards one
        // scan.
        records.push_back(record("203.0.113.9", probes[i], i % 2 ? "403" : "404"));
        records.back().time = "2024-05-01 10:00:0" + std::to_string(i + 1);
    }
    const std::string_view burst_times[] = {"2024-05-01 10:01:00", "2024-05-01 10:02:00", "2024-05-01 10:02:30",
                                            "2024-05-01 10:03:30"};
    for (std::size_t i = 0; i < 4; ++i) {
        // Two addresses take turns, so the burst counts ips=2 and its sample reads Mixed(2)
        // instead of naming one.
        records.push_back(record(i % 2 ? "10.0.0.7" : "10.0.0.8", "/api/orders", "502", "Mozilla/5.0"));
        records.back().method = "POST";
        records.back().time = burst_times[i];
    }
    const std::string out = v3_of(with_filler(std::move(records), 40));
    EXPECT_EQ(lines_with(out, "!$W|SCAN|"),
              std::vector<std::string>{"!$W|SCAN|source=$IP_ATK|ua=$UA_CLI|window=2024-05-01 10:00:01..2024-05-01 "
                                       "10:00:09|targets=9"
                                       "|sample=/.env,/.git/config,/admin,/backup.zip,/wp-login.php"});
    EXPECT_EQ(lines_with(out, "!$W|BURST|"),
              std::vector<std::string>{"!$W|BURST|502 Bad Gateway|POST /api/orders|window=2024-05-01 10:01:00..2024-"
                                       "05-01 10:03:30|count=4|ips=2|sample_ip=Mixed(2)"});
    // The scan and burst lines close the report.
    EXPECT_TRUE(out.ends_with("sample_ip=Mixed(2)\n")) << out;
}

TEST(AccessV3, BurstsNeedThreeFailuresAndAtMostFiveOfEachKindAreShown) {
    const auto two = repeated(record("10.0.0.3", "/two", "503"), 2);
    auto three = repeated(record("192.168.100.200", "/three", "599"), 3);
    // A time of "-" is carried into the window as it stands and does not keep the burst from being
    // shown.
    for (AccessRecord& r : three) r.time = "-";
    const std::vector<std::string> bursts = lines_with(v3_of(with_filler(joined({two, three}), 24)), "!$W|BURST|");
    EXPECT_EQ(bursts, std::vector<std::string>{"!$W|BURST|599 |GET /three|window=-..-|count=3|ips=1|sample_ip=$IP2"});

    std::vector<AccessRecord> seven;
    // Each round adds one burst from a shared address and one scan of five paths from an address
    // of its own, which gives seven of each kind against a limit of five.
    for (int i = 0; i < 7; ++i) {
        const auto burst = repeated(record("10.0.0.3", "/b" + std::to_string(i), "500"), 3);
        seven.insert(seven.end(), burst.begin(), burst.end());
        for (const char* path : {"/p1", "/p2", "/p3", "/p4", "/p5"}) {
            seven.push_back(record("10.0.2." + std::to_string(i), path, "404"));
        }
    }
    const std::string out = v3_of(seven);
    const std::vector<std::string> scans = lines_with(out, "!$W|SCAN|");
    ASSERT_EQ(scans.size(), 5u);
    EXPECT_TRUE(scans[0].starts_with("!$W|SCAN|source=$IP_ATK|")) << scans[0];
    EXPECT_TRUE(scans[4].starts_with("!$W|SCAN|source=$IP5|")) << scans[4];
    const std::vector<std::string> five = lines_with(out, "!$W|BURST|");
    ASSERT_EQ(five.size(), 5u);
    EXPECT_TRUE(five[4].starts_with("!$W|BURST|500 Internal Server Error|GET /b4|")) << five[4];
}

}  // namespace
}  // namespace zantibrel::web_log
