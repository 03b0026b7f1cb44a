#include "plugins/artifact_summary_plugin/artifact_summary_plugin.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "base/utils/thread_stop_check.hpp"
#include "counting_stop.hpp"
#include "plugin_harness.hpp"
#include "plugins/artifact_summary_plugin/parser.hpp"

namespace zantibrel {
namespace {

std::string lines_after_first(const std::string& text) { return text.substr(text.find('\n') + 1); }

const std::string kSuite =
    "<testsuite name=\"S\" tests=\"2\" failures=\"1\" time=\"0.5\">\n"
    "<testcase classname=\"C\" name=\"a\" time=\"0.01\"/>\n"
    "<testcase classname=\"C\" name=\"b\" time=\"0.25\"><failure message=\"boom\">at C.b(C.java:7)</failure>"
    "</testcase>\n</testsuite>";

TEST(ArtifactSummaryPlugin, JunitReportBecomesSummaryFailureAndSlowestTest) {
    EXPECT_EQ(compact_artifact_summary("$ pytest --junitxml=r.xml\n" + kSuite),
              "$ pytest --junitxml=r.xml\n"
              "JUNIT|SUMMARY|suites=1 tests=2 failures=1 errors=0 skipped=0 time=0.500s\n"
              "!JUNIT|FAIL|suite=S test=C::b time=0.250s msg=boom at C.b(C.java:7)\n"
              "JUNIT|SLOW|test=C::b time=0.250s");
}

TEST(ArtifactSummaryPlugin, TheTextAfterTheReportsRootComesBackAfterTheSummaryAsWritten) {
    const std::string summary =
        "JUNIT|SUMMARY|suites=1 tests=2 failures=1 errors=0 skipped=0 time=0.500s\n"
        "!JUNIT|FAIL|suite=S test=C::b time=0.250s msg=boom at C.b(C.java:7)\n"
        "JUNIT|SLOW|test=C::b time=0.250s";
    const std::string table =
        "NAME          READY   STATUS             RESTARTS   AGE\n"
        "api-7f9b8-x   0/1     CrashLoopBackOff   7          5m\n"
        "svc           <none>  80/TCP";
    const std::pair<std::string, std::string> cases[] = {
        {kSuite + "\n" + table, summary + "\n" + table},
        {kSuite + "\n$ kubectl get pods\n" + table, summary + "\n$ kubectl get pods\n" + table},
        // on the line the root closed on
        {kSuite + table, summary + "\n" + table},
        // another document right after the root is the report's too
        {kSuite + "\n" + kSuite,
         "JUNIT|SUMMARY|suites=2 tests=4 failures=2 errors=0 skipped=0 time=1.000s\n"
         "!JUNIT|FAIL|suite=S test=C::b time=0.250s msg=boom at C.b(C.java:7)\n"
         "!JUNIT|FAIL|suite=S test=C::b time=0.250s msg=boom at C.b(C.java:7)\n"
         "JUNIT|SLOW|test=C::b time=0.250s"},
    };
    for (const auto& [xml, expected] : cases) {
        EXPECT_EQ(lines_after_first(compact_artifact_summary("$ cat report.xml\n" + xml)), expected) << xml;
    }
}

// Another tool's line standing where the report holds only elements (between
// suites or cases, in a case before its result) is none of the report's: it
// comes back as written, in its order, after the summary; text in a case
// after its result is still the result's message.
TEST(ArtifactSummaryPlugin, AnotherToolsLineInsideTheReportComesBackAsWritten) {
    const std::string summary =
        "JUNIT|SUMMARY|suites=1 tests=2 failures=1 errors=0 skipped=0 time=0.500s\n"
        "!JUNIT|FAIL|suite=S test=C::b time=0.250s msg=boom at C.b(C.java:7)\n"
        "JUNIT|SLOW|test=C::b time=0.250s";
    const std::string failing = "<testcase classname=\"C\" name=\"b\" time=\"0.25\">";
    const std::string failure = "<failure message=\"boom\">at C.b(C.java:7)</failure>";
    const std::pair<std::string, std::string> cases[] = {
        // between the cases and before the suite's close, indentation and escapes as written
        {"<testsuite name=\"S\" tests=\"2\" failures=\"1\" time=\"0.5\">\n"
         "<testcase classname=\"C\" name=\"a\" time=\"0.01\"/>\n"
         "    total += item.flush();\n" +
             failing + failure + "</testcase>\nnpm ERR! code 1 &amp; more\r\n</testsuite>",
         summary + "\n    total += item.flush();\nnpm ERR! code 1 &amp; more"},
        // in the case before its result, and around a suite in the run's root
        {"<testsuites>\n> Task :app:jar\n<testsuite name=\"S\" tests=\"2\" failures=\"1\" time=\"0.5\">"
         "<testcase classname=\"C\" name=\"a\" time=\"0.01\"/>" +
             failing + "\nPLAY RECAP *****\n" + failure +
             "</testcase></testsuite>\n[INFO] BUILD SUCCESS\n</testsuites>",
         summary + "\n> Task :app:jar\nPLAY RECAP *****\n[INFO] BUILD SUCCESS"},
    };
    for (const auto& [xml, expected] : cases) {
        EXPECT_EQ(lines_after_first(compact_artifact_summary("$ cat report.xml\n" + xml)), expected) << xml;
    }
}

TEST(ArtifactSummaryPlugin, JunitEdgeCases) {
    const std::pair<std::string, std::string> cases[] = {
        // Counted elements stand in for missing counts; no suite gives "?".
        {"<r><testcase name=\"t\"><error type=\"E\"/>trace</testcase><testcase name=\"u\"/><testsuite/></r>",
         "JUNIT|SUMMARY|suites=1 tests=2 failures=0 errors=1 skipped=0 time=0.000s\n"
         "!JUNIT|ERROR|suite=? test=t time=0.000s msg=E trace"},
        // A failure stays listed when a later status element follows; CDATA
        // is not gathered, a reference is read as its character.
        {"<testsuite tests=\"1\"><testcase name=\"t\" time=\"1,5\"><failure message=\"f\"/>"
         "<skipped message=\"later\"/><![CDATA[hidden]]>x &amp; y</testcase></testsuite>",
         "JUNIT|SUMMARY|suites=1 tests=1 failures=1 errors=0 skipped=1 time=0.000s\n"
         "!JUNIT|FAIL|suite=? test=t time=0.000s msg=f\n"
         "JUNIT|SKIP|sample=t reason=later x & y"},
        // Each value of a kept property is stated, others are counted; an
        // empty suite's hostname is none of a suite's.
        {"<testsuites><testsuite hostname=\"h1\" tests=\"1\" time=\"inf\"><properties>"
         "<property name=\"hostname\" value=\"p\"/><property name=\"commit\" value=\"c1\"/>"
         "<property name=\"commit\" value=\"c2\"/><property name=\"branch\" value=\"b\"/></properties>"
         "<testcase name=\"t\"/></testsuite><testsuite hostname=\"h2\" tests=\"+1\" time=\"2\"/></testsuites>",
         "JUNIT|SUMMARY|suites=2 tests=2 failures=0 errors=0 skipped=0 time=infs\n"
         "JUNIT|PROPS|hostname=h1 hostname=p commit=c1 commit=c2 (1 property omitted)"},
    };
    for (const auto& [xml, expected] : cases) {
        EXPECT_EQ(lines_after_first(compact_artifact_summary("report\n" + xml)), expected) << xml;
    }
}

std::string suite_with_properties(const std::string& name, const std::string& host, const std::string& commit) {
    return "<testsuite name=\"" + name + "\" tests=\"1\" hostname=\"" + host +
           "\"><properties><property name=\"go.version\" value=\"go1.22.1\"/>"
           "<property name=\"ci.commit\" value=\"" +
           commit + "\"/><property name=\"commit\" value=\"" + commit +
           "\"/></properties><testcase name=\"t\"/></testsuite>";
}

// Every property of every suite is kept or counted: a kept name is stated
// once with each value it takes, every other property is counted, and so is
// the output the tests printed.
TEST(ArtifactSummaryPlugin, JunitPropertiesAreStatedOnceOrCounted) {
    const std::pair<std::string, std::string> cases[] = {
        {"<testsuites>" + suite_with_properties("a", "ci", "c1") + suite_with_properties("b", "ci", "c1") +
             "</testsuites>",
         "JUNIT|PROPS|hostname=ci commit=c1 (4 properties omitted)"},
        {"<testsuites>" + suite_with_properties("a", "ci-1", "c1") + suite_with_properties("b", "ci-2", "c2") +
             "</testsuites>",
         "JUNIT|PROPS|hostname=ci-1 commit=c1 hostname=ci-2 commit=c2 (4 properties omitted)"},
        // A property with no value, and one a test case records.
        {"<testsuite tests=\"1\"><properties><property name=\"commit\"/></properties><testcase name=\"t\">"
         "<properties><property name=\"ticket\" value=\"T-1\"/></properties></testcase></testsuite>",
         "JUNIT|PROPS|(2 properties omitted)"},
        {"<testsuite tests=\"1\"><properties><property name=\"go.version\" value=\"go1.22.1\"/></properties>"
         "<testcase name=\"t\"><system-out>log</system-out><system-err>warn</system-err></testcase>"
         "<system-out/></testsuite>",
         "JUNIT|PROPS|(1 property omitted)\n(3 captured outputs omitted)"},
        {"<testsuite tests=\"1\"><testcase name=\"t\"><system-out>log</system-out></testcase></testsuite>",
         "(1 captured output omitted)"},
    };
    for (const auto& [xml, expected] : cases) {
        EXPECT_EQ(lines_after_first(lines_after_first(compact_artifact_summary("report\n" + xml))), expected) << xml;
    }
}

// Each failure and error of a case is listed (a case fails once for each
// failing subtest), and nested suites count their tests once: the outermost
// suite that states a count gives it (errors no suite states are counted).
TEST(ArtifactSummaryPlugin, JunitListsEveryFailureAndCountsNestedSuitesOnce) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"<testsuite name=\"S\" tests=\"1\" failures=\"2\"><testcase name=\"t\"><failure message=\"one\">i = 1"
         "</failure><failure message=\"two\">i = 2</failure><error message=\"three\"/></testcase></testsuite>",
         "JUNIT|SUMMARY|suites=1 tests=1 failures=2 errors=1 skipped=0 time=0.000s\n"
         "!JUNIT|FAIL|suite=S test=t time=0.000s msg=one i = 1\n"
         "!JUNIT|FAIL|suite=S test=t time=0.000s msg=two i = 2\n"
         "!JUNIT|ERROR|suite=S test=t time=0.000s msg=three"},
        {"<testsuites><testsuite name=\"all\" tests=\"2\" failures=\"1\" time=\"0.010\">"
         "<testsuite name=\"A\" tests=\"2\" failures=\"1\" time=\"0.010\">"
         "<testsuite name=\"A::t\" tests=\"2\" failures=\"1\" time=\"0.010\">"
         "<testcase name=\"t#0\"/><testcase name=\"t#1\"><failure message=\"m\"/></testcase></testsuite>"
         "<testcase name=\"u\"><failure message=\"n\"/></testcase></testsuite></testsuite></testsuites>",
         "JUNIT|SUMMARY|suites=3 tests=2 failures=1 errors=0 skipped=0 time=0.010s\n"
         "!JUNIT|FAIL|suite=A::t test=t#1 time=0.000s msg=m\n"
         "!JUNIT|FAIL|suite=A test=u time=0.000s msg=n"},
        // The slowest test is the slowest of all, a passing one too (jest-junit's report).
        {"<testsuites name=\"jest tests\" tests=\"3\" failures=\"1\" time=\"1.5\"><testsuite name=\"cart.test.js\" "
         "tests=\"2\" failures=\"1\" time=\"0.8\"><testcase name=\"adds\" time=\"0.004\">\n</testcase><testcase "
         "name=\"totals\" time=\"0.006\"><failure>Expected: 30</failure></testcase></testsuite><testsuite "
         "name=\"api.test.js\" tests=\"1\" time=\"0.7\"><testcase name=\"gets\" time=\"0.051\"/></testsuite>"
         "</testsuites>",
         "JUNIT|SUMMARY|suites=2 tests=3 failures=1 errors=0 skipped=0 time=1.500s\n"
         "!JUNIT|FAIL|suite=cart.test.js test=totals time=0.006s msg=Expected: 30\n"
         "JUNIT|SLOW|test=gets time=0.051s"},
        // A suite that states no count leaves the counting to the suites it holds.
        {"<testsuite name=\"all\"><testsuite name=\"A\" tests=\"1\" time=\"1\"><testcase name=\"a\"/>"
         "</testsuite><testsuite name=\"B\" tests=\"2\" time=\"2\"><testcase name=\"b\"/></testsuite></testsuite>",
         "JUNIT|SUMMARY|suites=3 tests=3 failures=0 errors=0 skipped=0 time=3.000s"},
    };
    for (const auto& [xml, expected] : cases) {
        EXPECT_EQ(lines_after_first(compact_artifact_summary("report\n" + std::string(xml))), expected) << xml;
    }
}

// A failure's text comes back with the characters its escapes stand for
// (jest-junit escapes every "<", ">", "&" and quote of a jest failure).
TEST(ArtifactSummaryPlugin, JunitFailureMessagesKeepTheirEscapedCharacters) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"<failure>Expected: &quot;a &amp; b&quot;\n    at Object.&lt;anonymous&gt; (/app/x.test.js:3:5)</failure>",
         "msg=Expected: \"a & b\" at Object.<anonymous> (/app/x.test.js:3:5)"},
        {"<failure message=\"expected &lt;b&gt;\">it&apos;s &#8594; &#x2192;\n    at new Promise (&lt;anonymous&gt;)"
         "</failure>",
         "msg=expected <b> it's \u2192 \u2192 at new Promise (<anonymous>)"},
        // Text split by a comment or a CDATA section still reads as separate pieces.
        {"<failure>a&lt;b<!-- c -->d<![CDATA[hidden]]>e&gt;f</failure>", "msg=a<b d e>f"},
    };
    for (const auto& [failure, message] : cases) {
        const std::string xml = "<testsuite name=\"S\" tests=\"1\" failures=\"1\"><testcase name=\"t\">" +
                                std::string(failure) + "</testcase></testsuite>";
        EXPECT_EQ(lines_after_first(compact_artifact_summary("report\n" + xml)),
                  "JUNIT|SUMMARY|suites=1 tests=1 failures=1 errors=0 skipped=0 time=0.000s\n"
                  "!JUNIT|FAIL|suite=S test=t time=0.000s " +
                      std::string(message))
            << xml;
    }
}

// Each total is the report's own where it writes one (a <testsuites> root,
// jest-junit's time of the run), the outermost that states it otherwise;
// where no element states a count, its elements are counted.
TEST(ArtifactSummaryPlugin, JunitStatesTheTotalsTheReportWritesItself) {
    const std::string jest_suites =
        "<testsuite name=\"cart\" errors=\"0\" failures=\"1\" skipped=\"1\" timestamp=\"2024-06-10T12:00:01\" "
        "time=\"2.871\" tests=\"3\"><testcase classname=\"cart adds\" name=\"cart adds\" time=\"0.004\">\n"
        "</testcase><testcase classname=\"cart totals\" name=\"cart totals\" time=\"0.012\"><failure>Expected: 27"
        "</failure></testcase><testcase classname=\"cart later\" name=\"cart later\" time=\"0\"><skipped/></testcase>"
        "</testsuite><testsuite name=\"api\" errors=\"0\" failures=\"0\" skipped=\"0\" "
        "timestamp=\"2024-06-10T12:00:01\" time=\"0.188\" tests=\"1\"><testcase classname=\"api gets\" "
        "name=\"api gets\" time=\"0.051\"/></testsuite>";
    const std::pair<std::string, std::string> cases[] = {
        {"<testsuites name=\"jest tests\" tests=\"4\" failures=\"1\" errors=\"0\" time=\"3.214\">" + jest_suites +
             "</testsuites>",
         "suites=2 tests=4 failures=1 errors=0 skipped=1 time=3.214s"},
        {"<testsuites name=\"jest tests\">" + jest_suites + "</testsuites>",
         "suites=2 tests=4 failures=1 errors=0 skipped=1 time=3.059s"},
        // Two documents: each root's own totals.
        {"<testsuites tests=\"4\" time=\"3.214\">" + jest_suites +
             "</testsuites>\n<testsuites tests=\"4\" time=\"1\">" + jest_suites + "</testsuites>",
         "suites=4 tests=8 failures=2 errors=0 skipped=2 time=4.214s"},
        // A count the outermost suite leaves unstated is its nested suites'.
        {"<testsuite name=\"all\" tests=\"2\" time=\"1\"><testsuite name=\"A\" tests=\"2\" failures=\"1\" "
         "time=\"1\"><testcase name=\"a\"/><testcase name=\"b\"><failure/></testcase></testsuite></testsuite>",
         "suites=2 tests=2 failures=1 errors=0 skipped=0 time=1.000s"},
        // No element states failures, errors or skipped tests: their elements are counted.
        {"<testsuite name=\"S\" tests=\"3\"><testcase name=\"a\"><failure/></testcase><testcase name=\"b\">"
         "<error/></testcase><testcase name=\"c\"><skipped/></testcase></testsuite>",
         "suites=1 tests=3 failures=1 errors=1 skipped=1 time=0.000s"},
    };
    for (const auto& [xml, totals] : cases) {
        const std::string out = compact_artifact_summary("report\n" + xml);
        EXPECT_NE(out.find("\nJUNIT|SUMMARY|" + totals + "\n"), std::string::npos) << xml << "\n" << out;
    }
}

TEST(ArtifactSummaryPlugin, UnreadableOrHostileXmlLeavesTheSliceAlone) {
    const std::string inputs[] = {
        "<testsuite tests=\"1\"><testcase name=\"t\"></testsuite>",
        "<testsuite><x/></testsuite><!-- <testcase -->\n",
        "<TestSuite tests=\"1\"><TESTCASE/></TestSuite>",
        "<!DOCTYPE t [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>\n"
        "<testsuite name=\"&b;\" tests=\"1\"><testcase name=\"x\"/></testsuite>",
        "<!DOCTYPE t [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><testsuite "
        "tests=\"1\"><testcase>&e;</testcase></testsuite>",
    };
    for (const std::string& input : inputs) EXPECT_EQ(compact_artifact_summary(input), input) << input;
}

TEST(ArtifactSummaryPlugin, JunitLimitsAndCuts) {
    std::string xml = "<testsuite name=\"S\" tests=\"20\">";
    for (int i = 1; i <= 11; ++i) xml += "<testcase name=\"f" + std::to_string(i) + "\"><failure/></testcase>";
    for (int i = 1; i <= 5; ++i) {
        xml += "<testcase name=\"s" + std::to_string(i) + "\"><skipped message=\"" +
               (i == 2 ? std::string(300, 'r') : "") + "\"/></testcase>";
    }
    xml += "<testcase name=\"m\"><failure message=\"" + std::string(259, 'm') + "é\"/></testcase></testsuite>";
    const std::string out = compact_artifact_summary("x\n" + xml);
    EXPECT_NE(out.find("test=f10 "), std::string::npos);
    EXPECT_EQ(out.find("test=f11 "), std::string::npos);
    EXPECT_EQ(out.find("test=m "), std::string::npos);
    EXPECT_TRUE(out.ends_with("\nJUNIT|SKIP|sample=s1,s2 reason=" + std::string(120, 'r') + "...,s3,s4")) << out;
    EXPECT_EQ(truncate(std::string(259, 'm') + "é", 260), std::string(259, 'm') + "...");
    EXPECT_EQ(one_line(" a\r\n\tb \n"), "a b");
}

// A form that keeps the first failures or results counts the others where
// they stood, right after the last one it keeps.
TEST(ArtifactSummaryPlugin, TheFailuresAndResultsPastTheFirstAreCountedWhereTheyStood) {
    const auto junit = [](int failures) {
        std::string xml = "<testsuite name=\"S\">";
        for (int i = 1; i <= failures; ++i)
            xml += "<testcase name=\"f" + std::to_string(i) + "\"><failure/></testcase>";
        return "x\n" + xml + "<testcase name=\"s\"><skipped/></testcase></testsuite>";
    };
    const auto sarif = [](int results) {
        std::string json = R"({"runs":[{"tool":{"driver":{"name":"t"}},"results":[)";
        for (int i = 0; i < results; ++i)
            json += std::string(i ? "," : "") + R"({"ruleId":"r)" + std::to_string(i) + "\"}";
        return "{\n" + json.substr(1) + R"(]}],"$schema":"sarif"})";
    };
    const std::pair<std::string, std::string_view> cases[] = {
        {junit(10), "!JUNIT|FAIL|suite=S test=f10 time=0.000s msg=\nJUNIT|SKIP|"},
        {junit(11),
         "!JUNIT|FAIL|suite=S test=f10 time=0.000s msg=\n(1 further failing test lines suppressed)\nJUNIT|SKIP|"},
        {junit(30),
         "!JUNIT|FAIL|suite=S test=f10 time=0.000s msg=\n(20 further failing test lines suppressed)\nJUNIT|SKIP|"},
        {sarif(12), "rule=r11 loc=? msg=\nSARIF|RULES|"},
        {sarif(13), "rule=r11 loc=? msg=\n(1 further SARIF result lines suppressed)\nSARIF|RULES|"},
        {sarif(40), "rule=r11 loc=? msg=\n(28 further SARIF result lines suppressed)\nSARIF|RULES|"},
    };
    for (const auto& [report, kept_then_counted] : cases) {
        const std::string out = compact_artifact_summary(report);
        EXPECT_NE(out.find(kept_then_counted), std::string::npos) << out;
    }
}

TEST(ArtifactSummaryPlugin, NumberReaders) {
    EXPECT_EQ(read_attr_usize("+12"), 12u);
    for (const std::string_view bad : {"-1", " 1", "1,0", "", "18446744073709551616"})
        EXPECT_EQ(read_attr_usize(bad), 0u) << bad;
    EXPECT_EQ(read_attr_f64("5."), 5.0);
    EXPECT_EQ(read_attr_f64("-.5e1"), -5.0);
    EXPECT_TRUE(std::isinf(read_attr_f64("Infinity")));
    EXPECT_TRUE(std::isnan(read_attr_f64("nan")));
    for (const std::string_view bad : {"1,5", "+-1", "nan(1)", " 1", "1s"}) EXPECT_EQ(read_attr_f64(bad), 0.0) << bad;
}

const std::string kSarif = R"({"version":"2.1.0","runs":[{"tool":{"driver":{"name":"scan"}},"results":[
{"level":"error","ruleId":"B1","message":{"text":"bad  thing"},
 "locations":[{"physicalLocation":{"artifactLocation":{"uri":"src/x.c"},"region":{"startLine":7}}}]},
{"level":"WARNING","ruleId":"a2","message":{"text":"multi\nline"},"locations":[]},
{"ruleId":"B1","locations":[{"physicalLocation":{"region":{"startLine":-1}}}]}]}]})";

TEST(ArtifactSummaryPlugin, SarifDocumentBecomesSummaryResultsAndRules) {
    EXPECT_EQ(lines_after_first(compact_artifact_summary(kSarif)),
              "SARIF|SUMMARY|runs=1 results=3 error=1 warning=2 note=0 none=0 tools=scan\n"
              "!SARIF|RESULT|level=error rule=B1 loc=src/x.c:7 msg=bad thing\n"
              "!SARIF|RESULT|level=warning rule=a2 loc=? msg=multi line\n"
              "!SARIF|RESULT|level=warning rule=B1 loc=? msg=\n"
              "SARIF|RULES|B1=2,a2=1");
    std::string many = R"({"runs":[{"tool":{"driver":{"name":"t"}},"results":[)";
    for (int i = 0; i < 13; ++i)
        many += std::string(i ? "," : "") + R"({"level":"note","ruleId":"r)" + std::to_string(i % 7) + "\"}";
    many += R"(]},{"tool":{"driver":{"name":"t"}}},7],"$schema":"sarif"})";
    const std::string out = compact_artifact_summary("{\n" + many.substr(1));
    EXPECT_NE(out.find("runs=3 results=13 error=0 warning=0 note=13 none=0 tools=t\n"), std::string::npos) << out;
    EXPECT_TRUE(out.ends_with("SARIF|RULES|r0=2,r1=2,r2=2,r3=2,r4=2,r5=1")) << out;
}

// A result that states no level takes its rule's default level, the rule
// found by index or id in the driver's or the extension's rules its
// reference names; the rule's id is read from wherever the result names it.
TEST(ArtifactSummaryPlugin, SarifResultsTakeTheirRulesLevelAndId) {
    const std::string run =
        R"({"$schema":"sarif","runs":[{"tool":{"driver":{"name":"ql","rules":[)"
        R"({"id":"js/sqli","defaultConfiguration":{"level":"error"}},{"id":"js/unused","defaultConfiguration":)"
        R"({"level":"note"}}]},"extensions":[{"name":"pack","rules":[{"id":"js/xss","defaultConfiguration":)"
        R"({"level":"error"}}]}]},"results":[)";
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"({"ruleId":"js/sqli","ruleIndex":0})", "level=error rule=js/sqli"},
        {R"({"ruleId":"js/unused"})", "level=note rule=js/unused"},
        {R"({"ruleIndex":1})", "level=note rule=js/unused"},
        {R"({"rule":{"id":"js/sqli"}})", "level=error rule=js/sqli"},
        {R"({"rule":{"index":0,"toolComponent":{"index":0}}})", "level=error rule=js/xss"},
        {R"({"rule":{"id":"js/xss","toolComponent":{"name":"pack"}}})", "level=error rule=js/xss"},
        {R"({"ruleId":"js/sqli","level":"note"})", "level=note rule=js/sqli"},
        {R"({"ruleId":"other"})", "level=warning rule=other"},
        {R"({"ruleIndex":9})", "level=warning rule=unknown"},
    };
    for (const auto& [result, expected] : cases) {
        const std::string out = compact_artifact_summary("{\n" + run.substr(1) + std::string(result) + "]}]}");
        EXPECT_NE(out.find("!SARIF|RESULT|" + std::string(expected) + " loc="), std::string::npos) << out;
    }
}

TEST(ArtifactSummaryPlugin, RecognitionAndUnreadableSarif) {
    EXPECT_TRUE(looks_like_sarif(R"({"Runs":[],"TOOL":1,"results":[],"RuleId":1})"));
    EXPECT_FALSE(looks_like_sarif(R"({"runs":[],"results":[],"ruleId":1})"));
    EXPECT_TRUE(looks_like_junit("<testsuites><testcase/>"));
    EXPECT_FALSE(looks_like_junit("<testcase/>"));
    const std::string command_first = "$ scan\n" + kSarif;
    EXPECT_EQ(compact_artifact_summary(command_first), command_first);
    ArtifactSummaryPlugin plugin;
    SliceInput blank;
    blank.text_storage = std::string_view("  ");
    EXPECT_EQ(plugin.detect(blank), (Detection{false, 1.0f}));
    // One line: the summary would be longer, so the slice stays.
    testing::PluginHarness harness;
    const std::string single = R"({"runs":[],"tool":1,"results":1,"sarif":1})";
    EXPECT_EQ(testing::only_text(harness.run(plugin, single)), single);
}

// A report is read in one call of the XML reader: each element is a step of
// long work, and a stop wanted midway ends the read with the stop itself.
TEST(ArtifactSummaryPlugin, AStopAskedWhileAReportIsReadEndsTheRead) {
    std::string report = "<testsuite name=\"S\">";
    for (int i = 0; i < 20'000; ++i) {
        report += "<testcase classname=\"C\" name=\"t" + std::to_string(i) + "\"><failure message=\"m\"/></testcase>";
    }
    report += "</testsuite>";
    testing::CountingStop never(0);
    {
        const ScopedStopCheck asked(&never);
        const std::optional<JunitReport> read = parse_junit(report);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->tests, 20'000u);
    }
    EXPECT_GT(never.questions(), 4);
    testing::CountingStop stop(never.questions() / 2);
    const ScopedStopCheck asked(&stop);
    EXPECT_THROW(static_cast<void>(parse_junit(report)), CallStopped);
}

}  // namespace
}  // namespace zantibrel
