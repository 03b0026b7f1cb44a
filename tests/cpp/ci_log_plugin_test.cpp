#include "plugins/ci_log_plugin/ci_log_plugin.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "plugin_harness.hpp"
#include "random_text.hpp"
#include "plugins/ci_log_plugin/parser.hpp"

namespace zantibrel {
namespace {

using Expected = std::optional<std::string>;

std::string numbered(std::string_view stem, int count) {
    std::string out;
    for (int i = 1; i <= count; ++i) out += std::string(stem) + std::to_string(i) + "\n";
    return out;
}

TEST(CiLogPlugin, StepNamesFollowTheRulesInOrder) {
    const std::string long_title(70, 'x');
    const std::pair<std::string, Expected> cases[] = {
        {"::group::Build  app", "Build app"},
        {"::group::", "step"},
        {"::group:: \"[]:' ", "step"},
        {"##[group]Install", "Install"},
        {"##[section]Starting: Compile", "Compile"},
        {"##[section]Other", "Other"},
        {"##[section]Finishing: Compile", std::nullopt},
        {"--- Lint", "Lint"},
        {"--- :pipeline: Build", "pipeline: Build"},
        // A go test result is a line of the step's output.
        {"--- FAIL: TestA54 (0.00s)", std::nullopt},
        {"--- PASS: TestA54 (0.00s)", std::nullopt},
        {"--- SKIP: TestA54 (0.00s)", std::nullopt},
        {"+++ :pipeline: Deploy", "pipeline: Deploy"},
        {"[Pipeline] { (Test))", "Test"},
        {"section_start:1700000000:build_script[collapsed=true]\r Build script", "Build script"},
        {"section_start:1700000000:build_script[collapsed=true]", "build_script"},
        {"section_start:1700000000:prepare", "section_start:1700000000:prepare"},
        {"section_start:]", std::nullopt},
        {"##teamcity[blockOpened name='Build']", "Build"},
        {"##teamcity[blockOpened]", std::nullopt},
        {"##teamcity[compilationStarted compiler='javac']", "compile javac"},
        {"##teamcity[compilationStarted]", "compile"},
        {"travis_fold:start:install", "install"},
        {"x ### Step: Package", "Package"},
        {"[ci] step: unit", "unit"},
        {"[REVI-ZI] STEP deploy", "deploy"},
        {">>> [lint] running", "lint"},
        {">>> [lint", std::nullopt},
        {"Run Run make build", "make build"},
        {"Run " + std::string(116, 'a'), std::nullopt},
        {"::group::" + long_title, std::string(61, 'x') + "..."},
        {"::group::" + std::string(63, 'a') + "éé", std::string(61, 'a') + "..."},
        {"::group::" + std::string(62, 'a') + "éé", std::string(62, 'a') + "éé"},
        {"plain line", std::nullopt},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(parse_step_name(line), expected) << line;
}

TEST(CiLogPlugin, ClosingLinesAndProviders) {
    for (const std::string_view line : {"[Pipeline] }", "section_end:1:x", "##[section]Finishing: Compile",
                                        "travis_fold:end:install", "##teamcity[blockClosed name='B']"}) {
        EXPECT_TRUE(is_step_end_line(line)) << line;
    }
    // A group's end closes the fold of a step's command: the step goes on.
    for (const std::string_view line : {"::endgroup::", "##[endgroup]"}) {
        EXPECT_TRUE(is_group_end_line(line)) << line;
        EXPECT_FALSE(is_step_end_line(line)) << line;
    }
    EXPECT_FALSE(is_group_end_line("::endgroup:: extra"));
    const std::pair<std::string_view, std::string_view> providers[] = {
        {"[pipeline] x ::group::y", "github_actions"},
        {"Running with gitlab-runner 16", "gitlab_ci"},
        {"##[section]Starting", "azure_pipelines"},
        {"travis_time:start", "travis_ci"},
        {">>> [x]", "custom_ci"},
        {"plain", "ci"},
    };
    for (const auto& [text, provider] : providers) EXPECT_EQ(detect_provider(text), provider) << text;
    EXPECT_EQ(extract_service_value("x name='a' name='b'", "name"), "a");
    EXPECT_EQ(extract_service_value("x name='a", "name"), std::nullopt);
}

TEST(CiLogPlugin, GithubRunBecomesSummaryFailingStepsAndFirstError) {
    const std::string log = "Run make build\n::group::Build\n" + numbered("compiling unit ", 12) +
                            "::error::Build failed\n::endgroup::\nProcess completed with exit code 1.";
    EXPECT_EQ(compact_ci_log(log),
              "Run make build\n"
              "CI|BLOCK SUMMARY|provider=github_actions status=failed steps=2 errors=2 warn=0 art=0 cache=0 retry=0\n"
              "CI|STEP|n=Build st=failed l=14 e=2 w=0\n"
              "!CI|ERROR|s=Build msg=Build failed\n"
              "CI|STEP LINES|n=Build\n"
              "(12 output lines suppressed)\n"
              "::error::Build failed\n"
              "Process completed with exit code 1.");
    // A step's output follows the fold of its command: the step whose output
    // ends in an error is the one that failed, not a step of its own.
    std::string steps;
    for (const std::string name : {"build", "test"}) {
        steps += "##[group]Run make " + name + "\nmake " + name + "\n##[endgroup]\n" + numbered(name + " unit ", 24) +
                 "##[error]Process completed with exit code 1.\n";
    }
    const std::string out = compact_ci_log(steps);
    EXPECT_NE(out.find("status=failed steps=2 errors=2 "), std::string::npos) << out;
    for (const std::string_view step : {"build", "test"}) {
        EXPECT_NE(out.find("CI|STEP|n=Run make " + std::string(step) + " st=failed"), std::string::npos) << out;
    }
}

TEST(CiLogPlugin, TheErrorMessageKeepsNamesAndComesWhole) {
    const std::string long_message = "AssertionError: expected 3 but got 4 in the sum of the parts of the long list";
    const std::pair<std::string, std::string> cases[] = {
        {"AssertionError: 3 != 4", "!CI|ERROR|s=Test msg=AssertionError: 3 != 4"},
        {"Error: 3 != 4", "!CI|ERROR|s=Test msg=3 != 4"},
        {long_message, "!CI|ERROR|s=Test msg=" + long_message},
    };
    for (const auto& [line, error] : cases) {
        const std::string log = "::group::Test\n" + numbered("running test ", 24) + line + "\n::endgroup::";
        const std::string compacted = compact_ci_log(log);
        const std::size_t at = compacted.find("!CI|ERROR|");
        ASSERT_NE(at, std::string::npos) << compacted;
        EXPECT_EQ(compacted.substr(at, compacted.find('\n', at) - at), error) << log;
    }
}

TEST(CiLogPlugin, StatusWordsCountOnlyWhereTheyMeanIt) {
    const std::string passing = "::group::Test\n" + numbered("running test ", 12) + "12 passed, 0 failed\n::endgroup::";
    EXPECT_EQ(compact_ci_log(passing),
              "::group::Test\n"
              "CI|BLOCK SUMMARY|provider=github_actions status=success steps=1 errors=0 warn=0 art=0 cache=0 retry=0\n"
              "CI|STEP|n=Test st=ok l=13 e=0 w=0");
    // "unsuccessful" is no success; with a line of trouble and none that
    // says the step failed, the status is neither.
    const std::string deploy =
        "::group::Deploy\n" + numbered("deploying shard ", 20) + "error: disk full\nDeploy unsuccessful\n::endgroup::";
    EXPECT_NE(compact_ci_log(deploy).find("status=unknown"), std::string::npos);
    const std::pair<std::string, std::string_view> statuses[] = {
        {"Finished: UNSTABLE", "unstable"},
        {"job was canceled", "canceled"},
        {"uncanceled job", "success"},
        {"done: success", "success"},
        {"Failed: 0", "success"},
        {"status: failed", "failed"},
        // A line of trouble by the kit's one rule is no success of its
        // block, nor a failure where no line says the step failed.
        {"Parse error near line 6: near \"SELEC\": syntax error", "unknown"},
        // A tally of no errors beside a failure hides none.
        {"[ERROR] Tests run: 14, Failures: 1, Errors: 0, Skipped: 0", "unknown"},
        {"bash: ./x: Permission denied", "unknown"},
        {"Traceback (most recent call last):", "unknown"},
        // The runner's own mark says the step failed.
        {"##[error]Bash exited with code '2'.", "failed"},
        {"::error file=app.py,line=3::boom", "failed"},
        {"##teamcity[buildProblem description='make check exited with code 2']", "failed"},
    };
    for (const auto& [line, status] : statuses) {
        const std::string log = "::group::S\n" + numbered("line ", 48) + line + "\n::endgroup::";
        EXPECT_NE(compact_ci_log(log).find("status=" + std::string(status) + " "), std::string::npos) << line;
    }
}

TEST(CiLogPlugin, CountsStepsWarningsAndJob) {
    // Seven warning steps: six lines. Lines after a group's end go on in its step.
    std::string log = "header\n";
    for (int i = 1; i <= 7; ++i)
        log += "::group::S" + std::to_string(i) + "\nwarning: w\n" + numbered("ok ", 4) + "::endgroup::\n";
    log += "Uploading artifacts\nRestoring cache\nRetrying fetch\n";
    const std::string out = compact_ci_log(log);
    EXPECT_NE(out.find("steps=7 errors=0 warn=7 art=1 cache=1 retry=1"), std::string::npos) << out;
    EXPECT_NE(out.find("CI|STEP|n=S6 "), std::string::npos);
    EXPECT_EQ(out.find("CI|STEP|n=S7 "), std::string::npos);
    EXPECT_EQ(out.find("n=job"), std::string::npos);
    // A step that holds a line of trouble is listed past the six.
    const std::string failing = compact_ci_log(log + "::group::S8\n" + numbered("ok ", 12) + "error: boom\n");
    EXPECT_EQ(failing.find("CI|STEP|n=S7 "), std::string::npos) << failing;
    EXPECT_NE(failing.find("CI|STEP|n=S8 st=unknown l=13 e=1 w=0\n"), std::string::npos) << failing;
    EXPECT_TRUE(failing.ends_with("\nCI|STEP LINES|n=S8\n(12 output lines suppressed)\nerror: boom")) << failing;
    // A reopened step adds up; the first error gives the message, its service
    // text read, and every line of trouble is kept as written under the step.
    const std::string reopened = "::group::A\n" + numbered("a ", 24) + "::endgroup::\n::group::A\n" +
                                 numbered("b ", 24) +
                                 "##teamcity[message text='first  boom' status='ERROR']\nerror: second\n::endgroup::";
    const std::string again = compact_ci_log(reopened);
    // A message at the level of errors names trouble; no line says the step failed.
    EXPECT_NE(again.find("CI|STEP|n=A st=unknown l=50 e=2 w=0"), std::string::npos) << again;
    EXPECT_TRUE(
        again.ends_with("\n!CI|ERROR|s=A msg=first boom\nCI|STEP LINES|n=A\n(48 output lines suppressed)\n"
                        "##teamcity[message text='first  boom' status='ERROR']\nerror: second"))
        << again;
}

TEST(CiLogPlugin, FailureLinesTheSummaryDropsAreKeptUnderTheirStep) {
    // Every line of trouble is an error of its step, and is kept.
    const std::string summary =
        "Run npm test\n"
        "CI|BLOCK SUMMARY|provider=github_actions status=failed steps=2 errors=5 warn=0 art=0 cache=0 retry=0\n"
        "CI|STEP|n=Tests st=failed l=30 e=5 w=0\n"
        "!CI|ERROR|s=Tests msg=FAIL src/bad.test.js";
    const std::string failing =
        "Run npm test\n::group::Tests\nPASS src/good.test.js\nFAIL src/bad.test.js\n"
        "  \x1b[31m● sums › TypeError x is undefined\x1b[0m\n" +
        numbered("running suite ", 24) +
        "FAIL src/worse.test.js\n  ● sums › TypeError x is undefined\n::endgroup::\n"
        "Process completed with exit code 1.\n";
    const std::string passing = "::group::Test\n" + numbered("running test ", 12) + "12 passed, 0 failed\n::endgroup::";
    // Too short for all of them: the log stays as written.
    const std::string tight = "Run npm test\n::group::Tests\nFAIL src/bad.test.js\nFAIL src/worse.test.js\n" +
                              numbered("running suite ", 7) + "::endgroup::\nProcess completed with exit code 1.";
    const std::pair<std::string, std::string> cases[] = {
        {failing, summary +
                      "\nCI|STEP LINES|n=Tests\n(1 output lines suppressed)\nFAIL src/bad.test.js\n"
                      "  ● sums › TypeError x is undefined\n(24 output lines suppressed)\nFAIL src/worse.test.js\n"
                      "  ● sums › TypeError x is undefined\nProcess completed with exit code 1."},
        {passing,
         "::group::Test\n"
         "CI|BLOCK SUMMARY|provider=github_actions status=success steps=1 errors=0 warn=0 art=0 cache=0 retry=0\n"
         "CI|STEP|n=Test st=ok l=13 e=0 w=0"},
        {tight, tight},
    };
    for (const auto& [log, expected] : cases) EXPECT_EQ(compact_ci_log(log), expected) << log;
}

TEST(CiLogPlugin, AStepKeepsEveryLineOfTroubleUnderItsName) {
    const std::string npm_errors =
        "npm ERR! code ERESOLVE\n"
        "npm ERR! ERESOLVE unable to resolve dependency tree\n"
        "npm ERR! While resolving: web-app@1.0.0\n"
        "npm ERR! Found: react@18.2.0\n"
        "npm ERR! node_modules/react\n"
        "npm ERR!   react@\"^18.2.0\" from the root project\n"
        "npm ERR! Could not resolve dependency:\n"
        "npm ERR! Fix the upstream dependency conflict, or retry\n";
    const std::string npm_ci = "##[group]Run npm ci\nnpm ci\nshell: /usr/bin/bash -e {0}\n##[endgroup]\n" +
                               numbered("npm http fetch GET 200 https://registry.npmjs.org/pkg-", 10) + npm_errors +
                               "##[error]Process completed with exit code 1.\n";
    const std::string flake8 = "[Pipeline] { (Lint)\n[Pipeline] sh\n+ flake8 src\n" +
                               numbered("Requirement already satisfied: flake8 in ./venv/lib/site-packages ", 6) +
                               "src/billing.py:14:16: F821 undefined name 'undefined_default'\n"
                               "src/billing.py:22:1: E302 expected 2 blank lines, found 1\n"
                               "[Pipeline] }\nERROR: script returned exit code 1\nFinished: FAILURE\n";
    // A run of one line is kept once, with its copies counted; the same
    // line further on is kept again where it stands.
    const std::string repeats = "::group::Link\n" + numbered("linking object ", 12) +
                                "ld: error: relocation overflow\nld: error: relocation overflow\n"
                                "ld: error: relocation overflow\n" +
                                numbered("linking archive ", 12) + "ld: error: relocation overflow\n::endgroup::\n";
    // A go test result is no heading: its step holds it. A test that failed
    // says nothing of whether the step did.
    const std::string go_test = "::group::Test\n" + numbered("go: downloading example.com/dep v1.0.", 8) +
                                "=== RUN   TestA54\n--- FAIL: TestA54 (0.00s)\nFAIL\texample.com/m\t0.004s\n"
                                "::endgroup::\n";
    const std::pair<std::string, std::string> cases[] = {
        {npm_ci,
         "##[group]Run npm ci\n"
         "CI|BLOCK SUMMARY|provider=azure_pipelines status=failed steps=1 errors=9 warn=0 art=0 cache=0 retry=0\n"
         "CI|STEP|n=Run npm ci st=failed l=21 e=9 w=0\n"
         "!CI|ERROR|s=Run npm ci msg=npm ERR! code ERESOLVE\n"
         "CI|STEP LINES|n=Run npm ci\n"
         "(12 output lines suppressed)\n" +
             npm_errors + "##[error]Process completed with exit code 1."},
        {flake8,
         "[Pipeline] { (Lint)\n"
         "CI|BLOCK SUMMARY|provider=jenkins status=failed steps=2 errors=3 warn=0 art=0 cache=0 retry=0\n"
         "CI|STEP|n=Lint st=unknown l=10 e=1 w=0\n"
         "CI|STEP|n=job st=failed l=2 e=2 w=0\n"
         "!CI|ERROR|s=Lint msg=src/billing.py:14:16: F821 undefined name 'undefined_default'\n"
         "CI|STEP LINES|n=Lint\n"
         "(8 output lines suppressed)\n"
         "src/billing.py:14:16: F821 undefined name 'undefined_default'\n"
         "(1 output lines suppressed)\n"
         "CI|STEP LINES|n=job\n"
         "ERROR: script returned exit code 1\n"
         "Finished: FAILURE"},
        {repeats,
         "::group::Link\n"
         "CI|BLOCK SUMMARY|provider=github_actions status=unknown steps=1 errors=4 warn=0 art=0 cache=0 retry=0\n"
         "CI|STEP|n=Link st=unknown l=28 e=4 w=0\n"
         "!CI|ERROR|s=Link msg=ld: error: relocation overflow\n"
         "CI|STEP LINES|n=Link\n"
         "(12 output lines suppressed)\n"
         "ld: error: relocation overflow\n"
         "(2 repeated lines suppressed)\n"
         "(12 output lines suppressed)\n"
         "ld: error: relocation overflow"},
        {go_test,
         "::group::Test\n"
         "CI|BLOCK SUMMARY|provider=github_actions status=unknown steps=1 errors=2 warn=0 art=0 cache=0 retry=0\n"
         "CI|STEP|n=Test st=unknown l=11 e=2 w=0\n"
         "!CI|ERROR|s=Test msg=--- FAIL: TestA54 (0.00s)\n"
         "CI|STEP LINES|n=Test\n"
         "(9 output lines suppressed)\n"
         "--- FAIL: TestA54 (0.00s)\n"
         "FAIL\texample.com/m\t0.004s"},
    };
    for (const auto& [log, expected] : cases) EXPECT_EQ(compact_ci_log(log), expected) << log;
}

TEST(CiLogPlugin, TroubleThatNoLineCallsAFailureLeavesTheStatusUnknown) {
    // Each line names trouble without an error word: the summary says
    // neither success nor failure, and no count says none.
    for (const std::string_view trouble :
         {"/usr/bin/ld: cannot find -lssl: No such file or directory", "E: Unable to locate package libqt6-dev",
          "npm ERR! code ELIFECYCLE", "api/v1/bad31.proto:7:3: \"Foo\" is not defined."}) {
        const std::string log = "[Pipeline] { (Build)\n" + numbered("compiling unit ", 24) + std::string(trouble) +
                                "\n" + numbered("packing unit ", 4) + "[Pipeline] }\n";
        const std::string out = compact_ci_log(log);
        EXPECT_NE(out.find("provider=jenkins status=unknown steps=1 errors=1 "), std::string::npos) << out;
        EXPECT_NE(out.find("CI|STEP|n=Build st=unknown l=29 e=1 w=0"), std::string::npos) << out;
        EXPECT_NE(out.find("\n(24 output lines suppressed)\n" + std::string(trouble) + "\n(4 output lines suppressed)"),
                  std::string::npos)
            << out;
    }
}

TEST(CiLogPlugin, ShortOrBlankSlicesStayAsTheyWere) {
    CiLogPlugin plugin;
    testing::PluginHarness harness;
    for (const std::string_view text : {"", "  \n\t", "::error::x"}) {
        EXPECT_EQ(testing::only_text(harness.run(plugin, text)), text) << text;
    }
}

// Lines of other tools that carry one line a runner also writes.
const std::string kShortTestSummary =
    "=== short test summary info ===\n"
    "FAILED tests/test_a.py::test_x - AssertionError: assert 3 == 4\n"
    "Error: Process completed with exit code 2.\n"
    "ssh: connect to host db-01 port 22: Connection refused\n"
    "open docker.sock: permission denied\n";
const std::string kSqlErrors =
    "Parse error near line 5: no such column: x\n"
    "or: Process completed with exit code 2.\n"
    "  SELECT total / 0, x FROM orders;\n"
    "                    ^--- error here\n"
    "Parse error near line 6: near \"SELEC\": syntax error\n";

TEST(CiLogPlugin, DetectClaimsOnlyWhereARunnersFramingOpensALine) {
    CiLogPlugin plugin;
    const std::pair<std::string_view, bool> cases[] = {
        {"Process Completed With Exit Code 2", false},
        {"[Pipeline] sh", false},
        {"::errorfoo", false},
        {"::error file=a.py,line=3::boom", false},
        {"::endgroup::", false},
        {"Finished: FAILURE", false},
        {"ERROR: Job failed: exit code 1", false},
        {"section_end:1700000000:build", false},
        {"##[section]Finishing: Build", false},
        {kShortTestSummary, false},
        {kSqlErrors, false},
        {"##[warning]x", false},
        {"", false},
        {"We moved the [Pipeline] stage to a new file.", false},
        {"note\nthe ::group:: markers are gone", false},
        {"10:00:00  [Pipeline] sh", false},
        {"the ::group:: markers are gone\n::endgroup::", false},
        {"x ### Step: Package", false},
        {"::GROUP::Build", false},
        {"x\n\x1b[36;1m::group::Run tests", true},
        {"  ::group::Build", true},
        {"##[group]Run make", true},
        {"##[section]Starting: Build", true},
        {"Running with gitlab-runner 16.5.0", true},
        {"section_start:1700000000:build_script[collapsed=true]\r Build script", true},
        {"[Pipeline] stage\n[Pipeline] { (Build)", true},
        {"Started by user admin\n[Pipeline] Start of Pipeline", true},
        {"travis_fold:start:install", true},
        {"##teamcity[blockOpened name='Build']", true},
        {"### Step: Package", true},
        {"[ci] step: unit", true},
        {">>> [lint] running", true},
    };
    for (const auto& [text, matched] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        EXPECT_EQ(plugin.detect(slice), (Detection{matched, 0.94f})) << text;
    }
}

TEST(CiLogPlugin, LinesOutsideTheRunnersFramingStayAsWritten) {
    const std::string group = "::group::Build\n" + numbered("compiling unit ", 12) + "::endgroup::";
    const std::string summary =
        "::group::Build\n"
        "CI|BLOCK SUMMARY|provider=github_actions status=success steps=1 errors=0 warn=0 art=0 cache=0 retry=0\n"
        "CI|STEP|n=Build st=ok l=12 e=0 w=0";
    const std::string foreign = "ssh: connect to host db-01 port 22: Connection refused\nnext step\n";
    const std::pair<std::string, std::string> cases[] = {
        {kShortTestSummary, kShortTestSummary},
        {kSqlErrors, kSqlErrors},
        {foreign + group, foreign + summary},
        {"\x1b[1mheader\x1b[0m\n\x1b[36m" + group, "\x1b[1mheader\x1b[0m\n" + summary},
        // The runner's result is its last line.
        {"[Pipeline] { (Build)\n" + numbered("compiling unit ", 12) + "[Pipeline] }\nFinished: FAILURE\n" + foreign,
         "[Pipeline] { (Build)\n"
         "CI|BLOCK SUMMARY|provider=jenkins status=failed steps=2 errors=1 warn=0 art=0 cache=0 retry=0\n"
         "CI|STEP|n=job st=failed l=1 e=1 w=0\n"
         "!CI|ERROR|s=job msg=Finished: FAILURE\n"
         "CI|STEP LINES|n=job\n"
         "Finished: FAILURE\n" +
             foreign},
    };
    for (const auto& [log, expected] : cases) EXPECT_EQ(compact_ci_log(log), expected) << log;
}

TEST(CiLogPlugin, PreprocessTakesStampsOffAndKeepsThePipelinePrefix) {
    const std::string stamp = "2024-01-15T10:00:00.1234567Z ";
    const std::pair<std::string, Expected> cases[] = {
        {"plain\ntext\n", std::nullopt},
        {stamp + "hello\n", "hello\n"},
        {stamp, ""},
        {stamp.substr(0, 28), std::nullopt},
        {"[Pipeline] ", std::nullopt},
        {"[Pipeline]", std::nullopt},
        {" [Pipeline] x", std::nullopt},
        {stamp + "[Pipeline] " + stamp + "x", "[Pipeline] " + stamp + "x"},
        {"a\r\n" + stamp + "b\r\n", "a\r\nb\r\n"},
        {"é" + stamp.substr(2), std::nullopt},
        {"x\n[Pipeline] echo\n\n", std::nullopt},
        {"MERGE parser.c\nfatal: merge conflict in parser.c\n[Pipeline] sh\nnext step\n", std::nullopt},
    };
    CiLogPlugin plugin;
    for (const auto& [text, expected] : cases) EXPECT_EQ(plugin.preprocess(text), expected) << text;
}

// Every line read on its own: a stamp taken off its start.
Expected strip_each_line(std::string_view text) {
    std::string out;
    bool changed = false;
    for (std::size_t start = 0;;) {
        const std::size_t lf = text.find('\n', start);
        std::string_view line = text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        const std::size_t size = line.size();
        if (line.size() > 28 && line[27] == 'Z' && line[28] == ' ' &&
            line.substr(0, 4).find_first_not_of("0123456789") == std::string_view::npos) {
            line.remove_prefix(29);
        }
        changed = changed || line.size() != size;
        out += line;
        if (lf == std::string_view::npos) break;
        out += '\n';
        start = lf + 1;
    }
    return changed ? Expected(out) : std::nullopt;
}

TEST(CiLogPlugin, PreprocessOfRandomTextsTakesOffWhatEachLineReadOnItsOwnLoses) {
    // Stamps and prefixes at and off line starts, a thick run of the bytes
    // they are found by, and lines of every length.
    const std::vector<std::string> pieces = {"2024-01-15T10:00:00.1234567Z ",
                                             "[Pipeline] ",
                                             "\n",
                                             "\r\n",
                                             "x",
                                             "Z ",
                                             "P",
                                             "[P",
                                             "0123456789",
                                             std::string(40, 'Z'),
                                             std::string(30, 'y')};
    std::mt19937 random(5);
    CiLogPlugin plugin;
    for (int round = 0; round < 3000; ++round) {
        const std::string text = testing::random_text(random, pieces, 24);
        ASSERT_EQ(plugin.preprocess(text), strip_each_line(text)) << text;
    }
}

}  // namespace
}  // namespace zantibrel
