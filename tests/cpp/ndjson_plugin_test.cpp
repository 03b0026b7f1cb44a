/*
 * Checks how streams of JSON lines are shortened: generic records lose their middle, while go test
 * events become a package report. The generic tests call compress_generic_ndjson and
 * service_starts directly for the most part. The go test ones use summary_of, which chains
 * parsing, aggregation and rendering, or a PluginHarness, which runs the plugin and holds the path
 * placeholders given out on the way. A restore needs the dictionary of the same harness that ran
 * the plugin, since a token such as $P1 has its meaning only there. Outputs are compared character
 * for character, so a change in wording, spacing or order shows up here.
 */
#include "plugins/ndjson_plugin/ndjson_plugin.hpp"

#include <map>

#include <gtest/gtest.h>

#include "base/utils/line_rules.hpp"
#include "plugin_harness.hpp"
#include "plugins/ndjson_plugin/go_test_summary.hpp"
#include "plugins/ndjson_plugin/parser.hpp"
#include "plugins/ndjson_plugin/record_services.hpp"
#include "plugins/plugin_support/text_helpers.hpp"

namespace zantibrel {
namespace {

// Builds one event line for the package example.com/m, ended by LF. The rest is put in as raw JSON
// just before the closing brace, so it must open with a comma: passing ,"Elapsed":1.6 adds that
// member, and passing nothing leaves an event of the package itself, with no test.
std::string event(std::string_view action, std::string_view rest = "") {
    return "{\"Action\":\"" + std::string(action) + "\",\"Package\":\"example.com/m\"" + std::string(rest) + "}\n";
}

// Numbers the objects from 1 and ends each with LF, the last included, so a number in an expected
// text is also the line's position in the stream.
std::string lines_of_objects(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "{\"n\":" + std::to_string(i) + "}\n";
    return text;
}

TEST(NdjsonPlugin, DetectNeedsFourObjectLinesInFive) {
    const NdjsonPlugin plugin;
    // Blank lines are left out of the share: the first case has four objects in four lines. Three
    // in four is 0.75 and refused, while four events after the "go test" line make exactly four in
    // five and are taken, with a higher confidence for go events. A lone object is no stream and
    // scores 0. The fourth case shows that the braces at both ends decide and not valid JSON: two
    // lines of three have them, hence 2/3.
    const std::pair<std::string, Detection> cases[] = {
        {"{\"a\":1}\n{\"a\":2}\n\n{\"a\":3}\n{}\n", {true, 0.85f}},
        {"{\"a\":1}\nplain\n{\"a\":2}\n{\"a\":3}\n", {false, 0.75f}},
        {"\n\n{\"a\":1}\n\n", {false, 0.0f}},
        {"{ not json }\n{\n{x}\n", {false, 2.0f / 3.0f}},
        {"go test\n" + event("run") + event("pass") + event("output") + event("fail"), {true, 0.95f}},
    };
    for (const auto& [text, expected] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        EXPECT_EQ(plugin.detect(slice), expected) << text;
    }
}

TEST(NdjsonPlugin, GenericStreamsKeepFiveLinesAtEachEnd) {
    // Ten lines are just the five at each end, so nothing lies between them and the text returns
    // as it came, final LF included.
    EXPECT_EQ(compress_generic_ndjson(lines_of_objects(10)), lines_of_objects(10));
    // With twelve lines only 6 and 7 lie between the two ends. The shortened text has no LF after
    // its last line, though the input had one.
    EXPECT_EQ(compress_generic_ndjson(lines_of_objects(12)),
              "{\"n\":1}\n{\"n\":2}\n{\"n\":3}\n{\"n\":4}\n{\"n\":5}\n... 2 lines truncated ...\n"
              "{\"n\":8}\n{\"n\":9}\n{\"n\":10}\n{\"n\":11}\n{\"n\":12}");
    // The plugin itself is run here, since it has the last word on whether a cut pays: "... 1
    // lines truncated ..." takes 25 characters where {"n":6} takes 7.
    testing::PluginHarness harness;
    const NdjsonPlugin plugin;
    // Eleven short lines: the marker is longer than the line it stands for.
    EXPECT_EQ(testing::only_text(harness.run(plugin, lines_of_objects(11))), lines_of_objects(11));
}

TEST(NdjsonPlugin, GenericStreamsKeepEveryRecordThatReportsAnError) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 20; ++i) lines.push_back("{\"n\":" + std::to_string(i) + "}");
    lines[7] = R"({"level":"error","msg":"disk full"})";
    lines[8] = R"({"msg":"connection refused"})";
    lines[12] = R"({"msg":"FATAL panic in worker"})";
    EXPECT_EQ(compress_generic_ndjson(join_lines(lines)),
              "{\"n\":1}\n{\"n\":2}\n{\"n\":3}\n{\"n\":4}\n{\"n\":5}\n... 2 lines truncated ...\n"
              "{\"level\":\"error\",\"msg\":\"disk full\"}\n{\"msg\":\"connection refused\"}\n"
              "... 3 lines truncated ...\n{\"msg\":\"FATAL panic in worker\"}\n... 2 lines truncated ...\n"
              "{\"n\":16}\n{\"n\":17}\n{\"n\":18}\n{\"n\":19}\n{\"n\":20}");
}

// A record that names its error by a member rather than a word: a numeric or
// abbreviated level, an error's details, the error stream.
TEST(NdjsonPlugin, GenericStreamsKeepARecordWhoseMembersNameAnError) {
    // The flag tells whether the record must survive the cut. The last two rows are the
    // counterparts of earlier ones: level 30 against 50, and stdout against stderr. They show that
    // the value of the member counts, not its mere presence. The statusCode row has its number one
    // object deeper, so nested members have to be looked at too.
    const std::pair<std::string_view, bool> middle_records[] = {
        {R"({"level":50,"time":1734264000456,"msg":"db down"})", true},
        {R"({"t":"2026-12-15T10:00:11Z","lvl":"eror","msg":"charge declined"})", true},
        {R"({"log":"connection reset by peer\n","stream":"stderr"})", true},
        {R"({"msg":"charge declined","err":{"code":"card_declined"}})", true},
        {R"({"msg":"request","method":"GET","path":"/pay","status":502})", true},
        {R"({"msg":"request completed","res":{"statusCode":500},"responseTime":30001})", true},
        {R"({"level":30,"time":1734264000123,"msg":"user login"})", false},
        {R"({"log":"listening\n","stream":"stdout"})", false},
    };
    for (const auto& [record, kept] : middle_records) {
        std::vector<std::string> lines;
        for (int i = 1; i <= 12; ++i) lines.push_back("{\"n\":" + std::to_string(i) + "}");
        lines[6] = record;
        const std::string out = compress_generic_ndjson(join_lines(lines));
        EXPECT_EQ(out.find(record) != std::string::npos, kept) << record;
    }
}

// Lines of records, each a letter for its kind (a: {"a","t"}, b: {"b","u"},
// e: {"a","t","err"}, c: {"c"}), "-" for another tool's line and " " for a
// blank one; and the lines at which a new service's records begin.
TEST(NdjsonPlugin, ServicesBeginWhereAnotherFormatsRecordsBegin) {
    // Members stand in differing order and with differing values, because a record's format is
    // told by the names of its top-level members: the inner "b" of kind b must not count. Kind e
    // is kind a with an "err" added, which is still the same service.
    const std::map<char, std::string> record = {{'a', R"({"a":1,"t":"x"})"},
                                                {'b', R"({"u":{"b":2},"b":[3]})"},
                                                {'e', R"({"t":"y","err":"disk full","a":1})"},
                                                {'c', R"({"c":null})"},
                                                {'-', "Found 2 pods, using pod/api-7f9c"},
                                                {' ', ""}};
    // Starts are line indices from 0. In "aabb" the second format begins at 2 and the first never
    // returns, so the stream is split there. In "abab" the formats take turns, which is one
    // service writing two kinds of record, and no start is given. In "aacaacbb" the c lines sit
    // among the a lines, so only 6 counts. A foreign or blank line is never a start itself:
    // "aa-bb" splits at 3, not at 2.
    const std::pair<std::string_view, std::vector<std::size_t>> cases[] = {
        {"aaaa", {}}, {"aabb", {2}}, {"aa-bb", {3}},     {"aa bb", {3}}, {"abab", {}},   {"aacaacbb", {6}},
        {"aaae", {}}, {"aeab", {3}}, {"aabbcc", {2, 4}}, {"-aabb", {3}}, {"bbeee", {2}},
    };
    for (const auto& [kinds, starts] : cases) {
        std::vector<std::string> lines;
        // The lookup throws for a letter that has no record, so a new kind must be added to the
        // map before a case can use it.
        for (const char kind : kinds) lines.push_back(record.at(kind));
        // The views point into the strings of lines, so they are made only after the last
        // push_back and lines must stay unchanged while they are used.
        const std::vector<std::string_view> views(lines.begin(), lines.end());
        EXPECT_EQ(service_starts(views), starts) << kinds;
    }
}

// Each service's records keep their own ends, another tool's line among
// them as written, the records counted alike around it.
TEST(NdjsonPlugin, GenericStreamsCutEachServiceOnItsOwn) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 12; ++i) lines.push_back("{\"n\":" + std::to_string(i) + "}");
    for (int i = 1; i <= 12; ++i) lines.push_back("{\"m\":" + std::to_string(i) + "}");
    // The foreign line lands between {"n":6} and {"n":7}, the two records to be cut. It stays, so
    // the single gap of 2 becomes two gaps of 1 around it. The tail still begins at {"n":8}, which
    // shows that the line takes no place in the count. Cut as a single stream, the 24 records
    // would have lost the end of the first service and the start of the second.
    lines.insert(lines.begin() + 6, "Found 2 pods, using pod/api-7f9c");
    EXPECT_EQ(compress_generic_ndjson(join_lines(lines)),
              "{\"n\":1}\n{\"n\":2}\n{\"n\":3}\n{\"n\":4}\n{\"n\":5}\n... 1 lines truncated ...\n"
              "Found 2 pods, using pod/api-7f9c\n... 1 lines truncated ...\n"
              "{\"n\":8}\n{\"n\":9}\n{\"n\":10}\n{\"n\":11}\n{\"n\":12}\n"
              "{\"m\":1}\n{\"m\":2}\n{\"m\":3}\n{\"m\":4}\n{\"m\":5}\n... 2 lines truncated ...\n"
              "{\"m\":8}\n{\"m\":9}\n{\"m\":10}\n{\"m\":11}\n{\"m\":12}");
}

TEST(NdjsonPlugin, GoTestStreamKeepsAnotherToolsErrorBetweenItsEvents) {
    // Six lines go in: the command, four events and the foreign line. The report stands for five
    // of them and says so in its header. The sshd line is no event, so it is kept word for word
    // and put after the report.
    const std::string input =
        "go test -json ./...\n" + event("run", ",\"Test\":\"TestAdd\"") + "sshd[77]: Connection refused by 10.9.9.9\n" +
        event("pass", ",\"Test\":\"TestAdd\",\"Elapsed\":1.004") +
        event("fail", ",\"Test\":\"TestSub\",\"Elapsed\":0.5") + event("fail", ",\"Elapsed\":1.6");
    testing::PluginHarness harness;
    EXPECT_EQ(
        testing::only_text(harness.run(NdjsonPlugin{}, input)),
        "go test -json (5 lines omitted, reported below)\nPKG: $P1/m | FAIL | 2 tests, 1 passed, 1 failed, 0 skipped "
        "(1.6s)\n  ✓ TestAdd (1.00s)\n"
        "  ✗ TestSub (0.50s)\nSUMMARY: 1 packages (1 failed), 2 tests, 1 passed, 1 failed, 0 skipped in this block\n"
        "sshd[77]: Connection refused by 10.9.9.9");
}

TEST(NdjsonPlugin, GoTestStreamBecomesAPackageReport) {
    // TestSub has no "run" event, yet it is counted: a result is enough to make a test known. The
    // last event names no test, so it is the verdict and time of the package. Test times are
    // written with two decimals (1.004 becomes 1.00s), the package's 1.6 as it came.
    const std::string input = "go test -json ./...\n" + event("run", ",\"Test\":\"TestAdd\"") +
                              event("pass", ",\"Test\":\"TestAdd\",\"Elapsed\":1.004") +
                              event("fail", ",\"Test\":\"TestSub\",\"Elapsed\":0.5") +
                              event("fail", ",\"Elapsed\":1.6");
    testing::PluginHarness harness;
    const NdjsonPlugin plugin;
    const std::string text = testing::only_text(harness.run(plugin, input));
    EXPECT_EQ(
        text,
        "go test -json (5 lines omitted, reported below)\nPKG: $P1/m | FAIL | 2 tests, 1 passed, 1 failed, 0 skipped "
        "(1.6s)\n  ✓ TestAdd (1.00s)\n"
        "  ✗ TestSub (0.50s)\nSUMMARY: 1 packages (1 failed), 2 tests, 1 passed, 1 failed, 0 skipped in this block");
    // The package path is shortened like a file path: its leading part example.com goes into the
    // harness's dictionary as $P1 and "/m" stays in the text.
    EXPECT_EQ(harness.manager->path_for_token("$P1"), "example.com");
    // Restoring only puts the paths back. The report itself stays a report, because the events it
    // replaced cannot be rebuilt from it.
    EXPECT_EQ(
        plugin.decompress(text, harness.manager->build_dictionary()),
        "go test -json (5 lines omitted, reported below)\nPKG: example.com/m | FAIL | 2 tests, 1 passed, 1 failed, 0 "
        "skipped (1.6s)\n  ✓ TestAdd (1.00s)\n"
        "  ✗ TestSub (0.50s)\nSUMMARY: 1 packages (1 failed), 2 tests, 1 passed, 1 failed, 0 skipped in this block");
}

TEST(NdjsonPlugin, EventsAreReadStrictly) {
    // A null Test counts as absent, and members the reader does not know may have any shape and
    // even repeat. Known members are held to more: a repeated Test, a text for Elapsed or a number
    // for Package makes the whole event unreadable, and so does an Action that is missing or null.
    const std::pair<std::string_view, bool> cases[] = {
        {"{\"Action\":\"run\",\"Test\":null,\"Extra\":[1,{}],\"Extra\":2}", true},
        {"{\"Action\":\"run\",\"Test\":\"a\",\"Test\":\"b\"}", false},
        {"{\"Action\":\"run\",\"Elapsed\":\"1\"}", false},
        {"{\"Action\":\"run\",\"Package\":3}", false},
        {"{\"Test\":\"a\"}", false},
        {"{\"Action\":null}", false},
    };
    for (const auto& [text, readable] : cases) EXPECT_EQ(read_go_test_event(text).has_value(), readable) << text;
    // The object is found inside its line, so a time stamp before it and words after it do no
    // harm. Blank lines and lines without an object give no event and no failure.
    const auto events = parse_go_test_events("12:00 {\"Action\":\"pass\",\"Test\":\"T\"} trailing\n\nnot json\n");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].test, "T");
    EXPECT_EQ(events[0].package, std::nullopt);
}

// Runs a stream through parsing, aggregation and rendering without the plugin around them. There
// is no path manager behind the context, so package names appear in full, and with 0 passed to the
// renderer the header has no note on omitted lines. The 10 limits the output lines shown under one
// heading. The capture flag goes to both stages, since output has to be collected before it can be
// shown.
std::string summary_of(std::string_view stream, bool capture = false) {
    const PluginContext no_dictionary(nullptr);
    return render_go_test_summary(aggregate_go_test_events(parse_go_test_events(stream), capture), 0, no_dictionary, 10,
                                  capture);
}

TEST(NdjsonPlugin, AggregationCountsEachTestOnceUnderItsLastResult) {
    // T fails and then passes, so it counts once, as passed, with the later time of 2 seconds.
    // Actions are matched exactly: "PASS" and "passed" count no test, though their packages are
    // still listed, one of them as "unknown" for want of a name. Case also keeps B and b apart.
    // Passed tests are listed only when slow: T is shown at 2 seconds, while X at exactly 1 is
    // merely counted. Y is skipped without output and so is only counted too.
    EXPECT_EQ(summary_of("{\"Action\":\"fail\",\"Package\":\"b\",\"Test\":\"T\",\"Elapsed\":3}\n"
                         "{\"Action\":\"pass\",\"Package\":\"b\",\"Test\":\"T\",\"Elapsed\":2}\n"
                         "{\"Action\":\"PASS\",\"Package\":\"B\",\"Test\":\"U\"}\n"
                         "{\"Action\":\"passed\",\"Test\":\"V\"}\n"
                         "{\"Action\":\"fail\",\"Package\":\"b\",\"Test\":\"W\"}\n"
                         "{\"Action\":\"pass\",\"Package\":\"b\",\"Test\":\"X\",\"Elapsed\":1}\n"
                         "{\"Action\":\"skip\",\"Package\":\"b\",\"Test\":\"Y\"}\n"
                         "{\"Action\":\"fail\",\"Package\":\"b\"}\n"),
              // Packages whose own result did not come say nothing of failures.
              "go test -json\nPKG: B | 0 tests, 0 passed, 0 skipped\n"
              "PKG: b | FAIL | 4 tests, 2 passed, 1 failed, 1 skipped\n  ✓ T (2.00s)\n  ✗ W\n"
              "PKG: unknown | 0 tests, 0 passed, 0 skipped\n"
              "SUMMARY: 3 packages (1 failed), 4 tests, 2 passed, 1 failed, 1 skipped in this block");
    // Without events there is still a header and a total, all zeros, rather than an empty text.
    EXPECT_EQ(summary_of("no events\n"),
              "go test -json\nSUMMARY: 0 packages, 0 tests, 0 passed, 0 failed, 0 skipped in this block");
}

// The runner prints a test's output before its result: that output is kept.
TEST(NdjsonPlugin, CapturedOutputShowsUnderFailedTestsUpToTheLimit) {
    std::string stream =
        "{\"Action\":\"output\",\"Test\":\"T\",\"Output\":\"early\\n\"}\n"
        "{\"Action\":\"fail\",\"Test\":\"T\"}\n";
    // With "early" this makes twelve output lines for T, two above the limit of ten. The two
    // leading spaces in each are there to be lost: output is set four spaces in, whatever its own
    // indentation was.
    for (int i = 1; i <= 11; ++i) {
        stream += "{\"Action\":\"output\",\"Test\":\"T\",\"Output\":\"  line " + std::to_string(i) + "\\n\"}\n";
    }
    std::string expected = "go test -json\nPKG: unknown | 1 tests, 0 passed, 1 failed, 0 skipped\n  ✗ T\n    early\n";
    for (int i = 1; i <= 9; ++i) expected += "    line " + std::to_string(i) + "\n";
    expected +=
        "    ... 2 more lines truncated ...\nSUMMARY: 1 packages, 1 tests, 0 passed, 1 failed, 0 skipped in this block";
    EXPECT_EQ(summary_of(stream, true), expected);
    EXPECT_EQ(summary_of(stream, false),
              "go test -json\nPKG: unknown | 1 tests, 0 passed, 1 failed, 0 skipped\n  ✗ T\n"
              "SUMMARY: 1 packages, 1 tests, 0 passed, 1 failed, 0 skipped in this block");
}

// A skipped test's output is why it was skipped: it stands under the test.
TEST(NdjsonPlugin, ASkippedTestKeepsItsReason) {
    const std::string stream =
        "{\"Action\":\"run\",\"Test\":\"TestFetchRates\"}\n"
        "{\"Action\":\"output\",\"Test\":\"TestFetchRates\",\"Output\":\"    calc_test.go:39: needs network\\n\"}\n"
        "{\"Action\":\"skip\",\"Test\":\"TestFetchRates\",\"Elapsed\":0}\n"
        "{\"Action\":\"skip\",\"Test\":\"TestQuiet\"}\n";
    const std::string counts = "PKG: unknown | 2 tests, 0 passed, 2 skipped\n";
    const std::string total = "SUMMARY: 1 packages, 2 tests, 0 passed, 2 skipped in this block";
    // TestFetchRates is listed because it printed something; TestQuiet did not and is found only
    // in the count of 2. The total has no "0 failed", as the package's own result never came.
    EXPECT_EQ(summary_of(stream, true),
              "go test -json\n" + counts + "  ↷ TestFetchRates (0.00s)\n    calc_test.go:39: needs network\n" + total);
    // With capture off there is no reason to show, so even the test that gave one is reduced to
    // the count.
    EXPECT_EQ(summary_of(stream, false), "go test -json\n" + counts + total);
}

// A panic ends the run before the runner writes the test's result; a blank
// line or another voice may cut the stream before it.
TEST(NdjsonPlugin, ATestLeftWithoutResultFailsWhereItsPackageFailedOrItReportedAnError) {
    const std::string started = "{\"Action\":\"run\",\"Package\":\"p\",\"Test\":\"T\"}\n";
    const std::string printed = "{\"Action\":\"output\",\"Package\":\"p\",\"Test\":\"T\",\"Output\":\"step 1\\n\"}\n";
    const std::string panicked =
        "{\"Action\":\"output\",\"Package\":\"p\",\"Test\":\"T\",\"Output\":\"panic: boom\\n\"}\n";
    const std::string package_failed = "{\"Action\":\"fail\",\"Package\":\"p\"}\n";
    // The {} is no output but a slot: each case fills it with the panic line or with nothing, so
    // that both share one expected text.
    const std::string failed =
        "go test -json\nPKG: p | 1 tests, 0 passed, 1 failed, 0 skipped\n  ✗ T\n    step 1\n{}"
        "SUMMARY: 1 packages, 1 tests, 0 passed, 1 failed, 0 skipped in this block";
    // Only the package's own result makes it a failed package.
    const std::string package_result_failed =
        replace_every(replace_every(failed, "p | ", "p | FAIL | "), "1 packages,", "1 packages (1 failed),");
    // T has started but has no result in any case. The package's failure makes it failed in the
    // first, its own panic line in the second, where the package is not marked FAIL because it
    // gave no verdict. In the third neither is there, so T is counted nowhere and the package
    // shows 0 tests.
    const std::pair<std::string, std::string> cases[] = {
        {started + printed + package_failed, replace_every(package_result_failed, "{}", "")},
        {started + printed + panicked, replace_every(failed, "{}", "    panic: boom\n")},
        // Otherwise what it printed stands under no count.
        {started + printed,
         "go test -json\nPKG: p | 0 tests, 0 passed, 0 skipped\n  ? T (no result in this block)\n    step 1\n"
         "SUMMARY: 1 packages, 0 tests, 0 passed, 0 skipped in this block"},
    };
    for (const auto& [stream, expected] : cases) EXPECT_EQ(summary_of(stream, true), expected) << stream;
}

// What a package prints outside its tests (a TestMain's own lines) is why it
// failed where no test did; its time is the runner's, as written.
TEST(NdjsonPlugin, APackagesOwnOutputStandsUnderItWhereItFailed) {
    const std::string tests =
        "{\"Action\":\"pass\",\"Package\":\"p\",\"Test\":\"T\",\"Elapsed\":0}\n"
        "{\"Action\":\"output\",\"Package\":\"p\",\"Output\":\"PASS\\n\"}\n";
    const std::string leak = "{\"Action\":\"output\",\"Package\":\"p\",\"Output\":\"leak check: 3 goroutines\\n\"}\n";
    const std::string failed =
        "{\"Action\":\"output\",\"Package\":\"p\",\"Output\":\"FAIL\\tp\\t0.003s\\n\"}\n"
        "{\"Action\":\"fail\",\"Package\":\"p\",\"Elapsed\":0.003}\n";
    const std::string passed =
        "{\"Action\":\"output\",\"Package\":\"p\",\"Output\":\"ok  \\tp\\t0.003s\\n\"}\n"
        "{\"Action\":\"pass\",\"Package\":\"p\",\"Elapsed\":0.003}\n";
    // A failed package shows all it printed, even its PASS line, and leaves out "0 failed", which
    // would mislead beside FAIL. A passed one drops that output and keeps only the time from it.
    // In the last case the verdict line's 0.024s wins over the Elapsed of 0.025, and the coverage
    // after it is not taken along.
    const std::pair<std::string, std::string> cases[] = {
        {tests + leak + failed,
         "go test -json\nPKG: p | FAIL | 1 tests, 1 passed, 0 skipped (0.003s)\n    PASS\n    leak check: 3 "
         "goroutines\n"
         "    FAIL\tp\t0.003s\nSUMMARY: 1 packages (1 failed), 1 tests, 1 passed, 0 skipped in this block"},
        {tests + passed,
         "go test -json\nPKG: p | 1 tests, 1 passed, 0 failed, 0 skipped (0.003s)\n"
         "SUMMARY: 1 packages, 1 tests, 1 passed, 0 failed, 0 skipped in this block"},
        // The time stands as the verdict line wrote it: a cached result's
        // word, the line's own rounding beside the result's elapsed seconds.
        {tests + "{\"Action\":\"output\",\"Package\":\"p\",\"Output\":\"ok  \\tp\\t(cached)\\n\"}\n"
                 "{\"Action\":\"pass\",\"Package\":\"p\",\"Elapsed\":0}\n",
         "go test -json\nPKG: p | 1 tests, 1 passed, 0 failed, 0 skipped (cached)\n"
         "SUMMARY: 1 packages, 1 tests, 1 passed, 0 failed, 0 skipped in this block"},
        {tests + "{\"Action\":\"output\",\"Package\":\"p\",\"Output\":\"ok  \\tp\\t0.024s\\tcoverage: 80.0% of "
                 "statements\\n\"}\n{\"Action\":\"pass\",\"Package\":\"p\",\"Elapsed\":0.025}\n",
         "go test -json\nPKG: p | 1 tests, 1 passed, 0 failed, 0 skipped (0.024s)\n"
         "SUMMARY: 1 packages, 1 tests, 1 passed, 0 failed, 0 skipped in this block"},
    };
    for (const auto& [stream, expected] : cases) EXPECT_EQ(summary_of(stream, true), expected) << stream;
    // The report counts the lines it stands for, the runner's command written
    // bare among them; a shell's command line stands over it.
    const std::string events = tests + leak + failed;
    EXPECT_TRUE(testing::only_text(testing::PluginHarness().run(NdjsonPlugin{}, "go test -json ./...\n" + events))
                    .starts_with("go test -json (6 lines omitted, reported below)\nPKG: "));
    // The events alone are five lines: two in tests, one in leak and two in failed. The bare
    // command above made it six; here the line with the prompt is kept and so is not counted.
    EXPECT_TRUE(testing::only_text(testing::PluginHarness().run(NdjsonPlugin{}, "$ go test -json ./...\n" + events))
                    .starts_with("$ go test -json ./...\ngo test -json (5 lines omitted, reported below)\nPKG: "));
}

// A package that fails to build is a failed package, as go counts it:
// before go 1.24 go tells it in plain lines among the events, its verdict
// last; since, in a build's events keyed by the build's import path, which
// the package's failure names.
TEST(NdjsonPlugin, APackageThatFailsToBuildIsAFailedPackage) {
    const std::string passed =
        "{\"Action\":\"pass\",\"Package\":\"p\",\"Test\":\"T\",\"Elapsed\":0}\n"
        "{\"Action\":\"pass\",\"Package\":\"p\",\"Elapsed\":0.003}\n";
    const std::string passed_report = "go test -json\nPKG: p | 1 tests, 1 passed, 0 failed, 0 skipped (0.003s)\n";
    // Build events have no Package. Their ImportPath "q [q.test]" is the key that the FailedBuild
    // member of the package's failure repeats, and this is how the output finds its way to q.
    const std::string build_output =
        "{\"ImportPath\":\"q [q.test]\",\"Action\":\"build-output\",\"Output\":\"# q [q.test]\\n\"}\n"
        "{\"ImportPath\":\"q [q.test]\",\"Action\":\"build-output\",\"Output\":\"q_test.go:6:9: undefined: x\\n\"}\n";
    const std::string build_failed = "{\"ImportPath\":\"q [q.test]\",\"Action\":\"build-fail\"}\n";
    const std::string package_failed =
        "{\"Action\":\"start\",\"Package\":\"q\"}\n"
        "{\"Action\":\"output\",\"Package\":\"q\",\"Output\":\"FAIL\\tq [build failed]\\n\"}\n"
        "{\"Action\":\"fail\",\"Package\":\"q\",\"Elapsed\":0,\"FailedBuild\":\"q [q.test]\"}\n";
    // The slot takes the time: " (0s)" where a result gave Elapsed 0, nothing where no such result
    // came.
    const std::string failed_report = "PKG: q | FAIL | 0 tests, 0 passed, 0 skipped{}\n";
    const std::string total = "SUMMARY: 2 packages (1 failed), 1 tests, 1 passed, 0 skipped in this block";
    const std::string why = "    # q [q.test]\n    q_test.go:6:9: undefined: x\n";
    // In the first case the plain verdict line alone makes q a failed package, and the two
    // compiler lines before it are missing from the summary. In the last one q is taken from the
    // front of the import path, before the bracket.
    const std::pair<std::string, std::string> cases[] = {
        // go 1.19 to 1.23: the compiler's lines are no event's; the verdict is the package's.
        {"# q [q.test]\nq_test.go:6:9: undefined: x\n" + passed + "FAIL\tq [build failed]\n",
         passed_report + replace_every(failed_report, "{}", "") + "    FAIL\tq [build failed]\n" + total},
        // go 1.24: the build's output stands under the package its failure names, before its own.
        {build_output + build_failed + passed + package_failed,
         passed_report + replace_every(failed_report, "{}", " (0s)") + why + "    FAIL\tq [build failed]\n" + total},
        // A build that no package's failure names is the package it builds.
        {passed + build_output + build_failed, passed_report + replace_every(failed_report, "{}", "") + why + total},
    };
    for (const auto& [stream, expected] : cases) EXPECT_EQ(summary_of(stream, true), expected) << stream;
}

TEST(NdjsonPlugin, RestoreResolvesKnownPathAndMacroPlaceholdersOnly) {
    Dictionary dict;
    dict.paths.insert_or_assign("$P1", "/home/user/project");
    const NdjsonPlugin plugin;
    // Only $P1 is in the dictionary. The other tokens stay as they are, including $PK1, which must
    // not be read as a path token with something after it.
    EXPECT_EQ(plugin.decompress("at $P1/x and $P9, $PK1, $C1\n", dict),
              std::optional<std::string>("at /home/user/project/x and $P9, $PK1, $C1\n"));
    // Nothing was replaced in either text, and that is reported as no result rather than as an
    // unchanged copy.
    EXPECT_EQ(plugin.decompress("$P9 unknown\n", dict), std::nullopt);
    EXPECT_EQ(plugin.decompress("no placeholders\n", dict), std::nullopt);
}

TEST(NdjsonPlugin, ConfigureTakesAWholeNdjsonConfigOnly) {
    NdjsonPlugin plugin;
    // An any holding another type is refused with a message, and the settings in force before the
    // call remain.
    EXPECT_EQ(plugin.configure(std::any(1)), std::optional<std::string>("Invalid config"));
    EXPECT_TRUE(plugin.config().summarize_go_test_events);
    // With both flags off, two go test events come back as written instead of as a report.
    EXPECT_EQ(plugin.configure(std::any(NdjsonConfig{10, false, false})), std::nullopt);
    const std::string stream = "{\"Action\":\"run\"}\n{\"Action\":\"run\"}\n";
    testing::PluginHarness harness;
    EXPECT_EQ(testing::only_text(harness.run(plugin, stream)), stream);
}

}  // namespace
}  // namespace zantibrel
