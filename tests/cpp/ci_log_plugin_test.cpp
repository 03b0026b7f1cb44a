#include "plugins/ci_log_plugin/ci_log_plugin.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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
        // GitHub's folds name it, where no marker of Azure's own, which
        // writes them too, occurs; the error mark both write names neither.
        {"##[group]Run make\n##[endgroup]\n##[error]Process completed with exit code 2.", "github_actions"},
        {"##[endgroup]", "github_actions"},
        {"##[section]Starting: Build\n##[group]Run make\n##[error]Bash exited with code '2'.", "azure_pipelines"},
        {"##[error]Process completed with exit code 2.", "ci"},
    };
    for (const auto& [text, provider] : providers) EXPECT_EQ(detect_provider(text), provider) << text;
    EXPECT_EQ(extract_service_value("x name='a' name='b'", "name"), "a");
    EXPECT_EQ(extract_service_value("x name='a", "name"), std::nullopt);
}

// A stage the log shows ended well, long enough that a failing step's lines
// kept beside its summary leave the compaction shorter than the log.
std::string passing_stage(std::string_view name, int lines) {
    return "[Pipeline] { (" + std::string(name) + ")\n" + numbered("installing package ", lines) + "[Pipeline] }\n";
}

// The lines a compaction writes under a step's name, up to the next step's.
std::string lines_under(std::string_view compacted, std::string_view step) {
    const std::string heading = "CI|STEP LINES|n=" + std::string(step) + "\n";
    const std::size_t at = compacted.find(heading);
    if (at == std::string_view::npos) return "(no lines under " + std::string(step) + ")";
    const std::size_t begin = at + heading.size();
    const std::size_t next = compacted.find("\nCI|STEP LINES|", begin);
    return std::string(compacted.substr(begin, next == std::string_view::npos ? next : next - begin));
}

TEST(CiLogPlugin, GithubRunBecomesSummaryFailingStepsAndFirstError) {
    const std::string build = numbered("compiling unit ", 12) + "::error::Build failed\n::endgroup::\n" +
                              "Process completed with exit code 1.";
    const std::string log = "Run make setup\n" + numbered("installing package ", 40) + "::group::Build\n" + build;
    // The setup ended where the build opened; the build's end is not shown,
    // and it failed: its output comes back as written, but the fold's close.
    EXPECT_EQ(compact_ci_log(log),
              "Run make setup\n"
              "CI|BLOCK SUMMARY|provider=github_actions status=failed steps=2 errors=2 warn=0 art=0 cache=0 retry=0\n"
              "(40 output lines suppressed)\n"
              "CI|STEP|n=Build st=failed l=14 e=2 w=0\n"
              "!CI|ERROR|s=Build msg=Build failed\n"
              "CI|STEP LINES|n=Build\n" +
                  numbered("compiling unit ", 12) + "::error::Build failed\nProcess completed with exit code 1.");
    // A step's output follows the fold of its command: the step whose output
    // ends in an error is the one that failed, not a step of its own.
    std::string steps = "##[group]Run make setup\n" + numbered("installing package ", 120);
    for (const std::string name : {"build", "test"}) {
        steps += "##[group]Run make " + name + "\nmake " + name + "\n##[endgroup]\n" + numbered(name + " unit ", 24) +
                 "##[error]Process completed with exit code 1.\n";
    }
    const std::string out = compact_ci_log(steps);
    EXPECT_NE(out.find("status=failed steps=3 errors=2 "), std::string::npos) << out;
    for (const std::string name : {"build", "test"}) {
        EXPECT_NE(out.find("CI|STEP|n=Run make " + name + " st=failed"), std::string::npos) << out;
        EXPECT_EQ(lines_under(out, "Run make " + name), "make " + name + "\n" + numbered(name + " unit ", 24) +
                                                            "##[error]Process completed with exit code 1.")
            << out;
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
        const std::string log = passing_stage("Setup", 60) + "[Pipeline] { (Test)\n" + numbered("running test ", 24) +
                                line + "\n[Pipeline] }";
        const std::string compacted = compact_ci_log(log);
        const std::size_t at = compacted.find("!CI|ERROR|");
        ASSERT_NE(at, std::string::npos) << compacted;
        EXPECT_EQ(compacted.substr(at, compacted.find('\n', at) - at), error) << log;
    }
}

// A TeamCity block, whose close comes after the runner's verdict on it.
std::string teamcity_block(std::string_view name, std::string_view lines) {
    return "##teamcity[blockOpened name='" + std::string(name) + "']\n" + std::string(lines) +
           "##teamcity[blockClosed name='" + std::string(name) + "']\n";
}

TEST(CiLogPlugin, StatusWordsCountOnlyWhereTheyMeanIt) {
    const std::string passing = "[Pipeline] { (Test)\n" + numbered("running test ", 12) +
                                "12 passed, 0 failed\n[Pipeline] }\nFinished: SUCCESS";
    EXPECT_EQ(compact_ci_log(passing),
              "[Pipeline] { (Test)\n"
              "CI|BLOCK SUMMARY|provider=jenkins status=success steps=2 errors=0 warn=0 art=0 cache=0 retry=0\n"
              "CI|STEP|n=Test st=ok l=13 e=0 w=0\n"
              "CI|STEP|n=job st=ok l=1 e=0 w=0");
    const std::pair<std::string, std::string_view> statuses[] = {
        {"Finished: UNSTABLE", "unstable"},
        {"job was canceled", "canceled"},
        {"uncanceled job", "success"},
        {"done: success", "success"},
        {"Failed: 0", "success"},
        {"Process completed with exit code 0.", "success"},
        {"status: failed", "failed"},
        // A line of trouble by the kit's one rule is no success of its
        // block, nor a failure where no line says the step failed.
        {"Parse error near line 6: near \"SELEC\": syntax error", "unknown"},
        {"error: disk full, deploy unsuccessful", "unknown"},
        // A tally of no errors beside a failure hides none.
        {"[ERROR] Tests run: 14, Failures: 1, Errors: 0, Skipped: 0", "unknown"},
        {"bash: ./x: Permission denied", "unknown"},
        {"Traceback (most recent call last):", "unknown"},
        // A runner's own mark, or an exit status other than 0 in any
        // runner's words, says the step failed.
        {"##[error]Bash exited with code '2'.", "failed"},
        {"::error file=app.py,line=3::boom", "failed"},
        {"##teamcity[buildProblem description='make check exited with code 2']", "failed"},
        {"The command \"make test\" exited with 2.", "failed"},
        {"Done. Your build exited with 1.", "failed"},
        {"ERROR: script returned exit code 1", "failed"},
        {"Exited with code exit status 2", "failed"},
        {"CircleCI received exit code 2", "failed"},
        {"🚨 Error: The command exited with status 2", "failed"},
    };
    for (const auto& [line, status] : statuses) {
        const std::string log = teamcity_block("Setup", numbered("installing package ", 120)) +
                                teamcity_block("S", numbered("line ", 48) + line + "\n");
        EXPECT_NE(compact_ci_log(log).find("status=" + std::string(status) + " "), std::string::npos) << line;
    }
}

TEST(CiLogPlugin, NoSummarySaysAStepEndedWellWhereTheLogDoesNotShowIt) {
    const std::string tail = numbered("running test ", 12) + "12 passed, 0 failed\n";
    // A GitHub step ends where the next opens; a stage or a section at its close.
    const std::string unended[] = {
        "::group::Test\n" + tail + "::endgroup::",
        "[Pipeline] { (Test)\n" + tail,
        passing_stage("Setup", 60) + "[Pipeline] { (Test)\n" + tail,
        "section_start:1712000000:test\r\x1b[0KTest\n" + tail,
    };
    for (const std::string& log : unended) {
        const std::string out = compact_ci_log(log);
        // Kept whole where the summary would not be shorter; never a claim.
        EXPECT_EQ(out.find("status=success"), std::string::npos) << out;
        EXPECT_EQ(out.find(" errors=0 "), std::string::npos) << out;
        EXPECT_EQ(out.find(" st=ok "), std::string::npos) << out;
        EXPECT_NE(out.find("12 passed, 0 failed"), std::string::npos) << out;
    }
    const std::string last = compact_ci_log(unended[2]);
    EXPECT_NE(last.find("status=unknown steps=2 errors=unknown "), std::string::npos) << last;
    EXPECT_NE(last.find("CI|STEP|n=Test st=unknown l=13 e=0 w=0\n"), std::string::npos) << last;
    EXPECT_EQ(lines_under(last, "Test"), tail.substr(0, tail.size() - 1)) << last;
}

const std::string kFlakeFindings =
    "./app/m1.py:1:1: F401 'json' imported but unused\n./app/m2.py:2:1: E501 line too long (88 > 79 characters)\n"
    "./app/m3.py:3:1: W291 trailing whitespace\n";

TEST(CiLogPlugin, AStepEndedWellOnlyWhereItsRunnerSaysSo) {
    struct Case {
        std::string log;
        std::string_view status;
        // The end of the last step's line as the summary gives it.
        std::string step;
    };
    const std::string setup = numbered("installing package ", 300);
    const std::string jenkins = passing_stage("Setup", 300) + "[Pipeline] { (Lint)\n[Pipeline] sh\n+ flake8 app\n" +
                                kFlakeFindings + "[Pipeline] }\n";
    const std::string gitlab = "section_start:1711999000:prepare\r\x1b[0KPreparing\n" + setup +
                               "section_end:1711999001:prepare\r\x1b[0K\nsection_start:1712000000:lint\r\x1b[0KLint\n" +
                               kFlakeFindings + "section_end:1712000001:lint\r\x1b[0K\n";
    const std::string travis = "travis_fold:start:install\n" + setup + "travis_fold:end:install\n" +
                               "travis_fold:start:lint\n" + kFlakeFindings + "travis_fold:end:lint\n";
    const std::string teamcity = teamcity_block("Setup", setup) + teamcity_block("Lint", numbered("checked ", 3));
    const std::string github = "##[group]Run make setup\n" + setup +
                               "##[group]Run make lint\nmake lint\n##[endgroup]\n" + numbered("checked ", 3);
    const Case cases[] = {
        // A stage's close comes before the runner's verdict on it: a later
        // stage's opening or the run's result says how it went.
        {jenkins, "unknown", "Lint st=unknown "},
        {jenkins + "ERROR: script returned exit code 1\nFinished: FAILURE\n", "failed", "Lint st=failed "},
        {jenkins + "[Pipeline] // stage\n[Pipeline] End of Pipeline\nERROR: script returned exit code 1\n", "failed",
         "Lint st=failed "},
        {jenkins + "[Pipeline] // stage\n[Pipeline] End of Pipeline\nFinished: SUCCESS\n", "success", "Lint st=ok "},
        {gitlab, "unknown", "Lint st=unknown "},
        {gitlab + "ERROR: Job failed: exit code 1\n", "failed", "Lint st=failed "},
        {gitlab + "Job succeeded\n", "success", "Lint st=ok "},
        {travis, "unknown", "lint st=unknown "},
        {travis + "The command \"flake8 app\" exited with 1.\n", "failed", "lint st=failed "},
        {travis + "Done. Your build exited with 0.\n", "success", "lint st=ok "},
        // The runner's last lines of a run end its last step.
        {teamcity + "##teamcity[buildStatus status='SUCCESS' text='Tests passed: 3']\n", "success", "Lint st=ok "},
        {teamcity + "##teamcity[buildStatus status='FAILURE' text='Tests failed: 1']\n", "failed", ""},
        {github, "unknown", "Run make lint st=unknown "},
        {github + "Post job cleanup.\nCleaning up orphan processes\n", "success", "Run make lint st=ok "},
    };
    for (const Case& c : cases) {
        const std::string out = compact_ci_log(c.log);
        EXPECT_NE(out.find("status=" + std::string(c.status) + " "), std::string::npos) << out;
        EXPECT_NE(out.find(c.step), std::string::npos) << out;
        // The steps the log shows ended well are listed, not only counted.
        if (c.status == "success") {
            EXPECT_EQ(out.find(" lines suppressed)"), std::string::npos) << out;
        } else if (c.log.find(kFlakeFindings) != std::string::npos) {
            EXPECT_NE((out + "\n").find(kFlakeFindings), std::string::npos) << out;
        }
    }
}

// Where the runner writes its verdict after a step's close, a failing
// verdict outside every step names no step: a step that only a later step's
// opening ended is not shown to have ended well. A declarative Jenkins
// pipeline opens its later stages after one failed; GitLab runs its
// after_script section after a failing script.
TEST(CiLogPlugin, AVerdictThatNamesNoStepLeavesEveryUnjudgedStepUnproven) {
    const std::string lint = "[Pipeline] { (Lint)\n[Pipeline] sh\n+ flake8 app\n" + kFlakeFindings + "[Pipeline] }\n";
    const std::string logs[] = {
        passing_stage("Setup", 300) + lint +
            "[Pipeline] { (Deploy)\nStage \"Deploy\" skipped due to earlier failure(s)\n[Pipeline] }\n"
            "[Pipeline] End of Pipeline\nERROR: script returned exit code 1\nFinished: FAILURE\n",
        passing_stage("Setup", 300) + lint + passing_stage("Report", 2) + "Finished: FAILURE\n",
        "section_start:1711999000:prepare\r\x1b[0KPreparing\n" + numbered("installing package ", 300) +
            "section_end:1711999001:prepare\r\x1b[0K\nsection_start:1712000000:step_script\r\x1b[0KScript\n" +
            kFlakeFindings + "section_end:1712000001:step_script\r\x1b[0K\n" +
            "section_start:1712000002:after_script\r\x1b[0KAfter\nuploading notes\n"
            "section_end:1712000003:after_script\r\x1b[0K\nERROR: Job failed: exit code 1\n",
    };
    for (const std::string& log : logs) {
        const std::string out = compact_ci_log(log);
        EXPECT_NE((out + "\n").find(kFlakeFindings), std::string::npos) << out;
        EXPECT_EQ(out.find("st=ok"), std::string::npos) << out;
        EXPECT_EQ(out.find("status=success"), std::string::npos) << out;
    }
}

// No line of a run comes back twice: its first line stands above the
// summary, and not again among its step's lines.
TEST(CiLogPlugin, NoLineOfARunComesBackTwice) {
    const std::string pipeline =
        "Started by user admin\n[Pipeline] Start of Pipeline\n[Pipeline] node\n[Pipeline] {\n" +
        passing_stage("Setup", 60) + "[Pipeline] { (Lint)\n" + kFlakeFindings +
        "[Pipeline] }\n[Pipeline] // node\n[Pipeline] End of Pipeline\n";
    const std::string out = compact_ci_log(pipeline);
    ASSERT_NE(out.find("CI|BLOCK SUMMARY|"), std::string::npos) << out;
    for (const std::string_view line :
         {"[Pipeline] Start of Pipeline\n", "[Pipeline] node\n", "[Pipeline] // node\n"}) {
        const std::size_t first = out.find(line);
        EXPECT_NE(first, std::string::npos) << line << "\n" << out;
        EXPECT_EQ(out.find(line, first + 1), std::string::npos) << line << "\n" << out;
    }
    EXPECT_NE((out + "\n").find(kFlakeFindings), std::string::npos) << out;
}

TEST(CiLogPlugin, CountsStepsWarningsAndJob) {
    // Seven warning stages: six lines, the seventh's output counted where its
    // line would stand.
    std::string log = "header\n";
    for (int i = 1; i <= 7; ++i) {
        log += "[Pipeline] { (S" + std::to_string(i) + ")\nwarning: w\n" + numbered("ok ", 4) +
               (i == 7 ? "Uploading artifacts\nRestoring cache\nRetrying fetch\n" : "") + "[Pipeline] }\n";
    }
    // Jenkins' result ends the last stage and is a line of the job.
    const std::string out = compact_ci_log(log + "Finished: SUCCESS\n");
    EXPECT_NE(out.find("status=success steps=8 errors=0 warn=7 art=1 cache=1 retry=1"), std::string::npos) << out;
    EXPECT_NE(out.find("CI|STEP|n=S6 st=ok l=5 e=0 w=1\n(9 output lines suppressed)"), std::string::npos) << out;
    EXPECT_EQ(out.find("CI|STEP|n=S7 "), std::string::npos);
    EXPECT_EQ(out.find("n=job"), std::string::npos);
    // A step whose output comes back is listed past the six.
    const std::string failing = compact_ci_log(log + "[Pipeline] { (S8)\n" + numbered("ok ", 12) + "error: boom\n");
    EXPECT_EQ(failing.find("CI|STEP|n=S7 "), std::string::npos) << failing;
    EXPECT_NE(failing.find("CI|STEP|n=S8 st=unknown l=13 e=1 w=0\n"), std::string::npos) << failing;
    EXPECT_TRUE(failing.ends_with("\nCI|STEP LINES|n=S8\n" + numbered("ok ", 12) + "error: boom")) << failing;
    // A reopened stage adds up; the first error gives the message, its
    // service text read, and the stage's output comes back as written.
    const std::string stage_b =
        numbered("b ", 24) + "##teamcity[message text='first  boom' status='ERROR']\n" + "error: second\n";
    const std::string reopened = passing_stage("Setup", 150) + "[Pipeline] { (A)\n" + numbered("a ", 24) +
                                 "[Pipeline] }\n[Pipeline] { (A)\n" + stage_b + "[Pipeline] }";
    const std::string again = compact_ci_log(reopened);
    // A message at the level of errors names trouble; no line says the stage failed.
    EXPECT_NE(again.find("CI|STEP|n=A st=unknown l=50 e=2 w=0"), std::string::npos) << again;
    EXPECT_NE(again.find("\n!CI|ERROR|s=A msg=first boom\n"), std::string::npos) << again;
    EXPECT_EQ(lines_under(again, "A"), numbered("a ", 24) + stage_b.substr(0, stage_b.size() - 1)) << again;
}

// The output of a failing step of each runner, as each prints it: its
// opening lines, the tool's lines, its close.
struct FailingStep {
    std::string_view runner;
    // The failing step's name in the summary.
    std::string_view name;
    // A step before it, long enough that the failing step's lines kept leave
    // the compaction shorter than the log, whether the log shows it ended
    // well or, where the runner's verdict names no step, leaves it unproven.
    std::string setup;
    std::string head;
    std::string tail;
};

const std::string kSetupLines = numbered("installing package ", 300);

const FailingStep kFailingSteps[] = {
    {"github", "Run make check", "##[group]Run make setup\n" + kSetupLines,
     "##[group]Run make check\nmake check\n##[endgroup]\n", "##[error]Process completed with exit code 1.\n"},
    {"gitlab", "section_start:1712000000:step_script\rExecuting step_script",
     "section_start:1711999000:prepare\r\x1b[0KPreparing\n" + kSetupLines + "section_end:1711999001:prepare\r\x1b[0K\n",
     "section_start:1712000000:step_script\r\x1b[0KExecuting step_script\n$ make check\n",
     "section_end:1712000001:step_script\r\x1b[0K\nERROR: Job failed: exit code 1\n"},
    {"jenkins", "Check", passing_stage("Setup", 300), "[Pipeline] { (Check)\n[Pipeline] sh\n+ make check\n",
     "[Pipeline] }\nERROR: script returned exit code 1\n"},
    {"azure", "Check", "##[section]Starting: Setup\n" + kSetupLines + "##[section]Finishing: Setup\n",
     "##[section]Starting: Check\nScript contents:\nmake check\n",
     "##[error]Bash exited with code '1'.\n##[section]Finishing: Check\n"},
    {"teamcity", "Check",
     "##teamcity[blockOpened name='Setup']\n" + kSetupLines + "##teamcity[blockClosed name='Setup']\n",
     "##teamcity[blockOpened name='Check']\n",
     "##teamcity[buildProblem description='Process exited with code 1']\n##teamcity[blockClosed name='Check']\n"},
    {"travis", "check", "travis_fold:start:setup\n" + kSetupLines + "travis_fold:end:setup\n",
     "travis_fold:start:check\n$ make check\n", "travis_fold:end:check\nThe command \"make check\" exited with 1.\n"},
};

// What tools print when they fail, in words no rule of trouble knows.
const std::string kToolOutputs[] = {
    "./app/m1.py:1:1: F401 'json' imported but unused\n./app/m2.py:2:1: E501 line too long (88 > 79 characters)\n"
    "./app/m3.py:3:1: W291 trailing whitespace\n",
    "2/2 Test #2: answer ...........................***Failed    0.00 sec\ncheck_answer: expected 42, got 41\n",
    "--- FAIL: TestParse (0.00s)\n    parse_test.go:42: expected 3, got 4\nFAIL\n",
    "would reformat app/m1.py\nOh no! 💥 💔 💥\n1 file would be reformatted.\n",
    "[warn] src/index.js\n[warn] Code style issues found in the above file. Run Prettier with --write to fix.\n",
};

TEST(CiLogPlugin, AFailingStepComesBackAsTheToolPrintedIt) {
    for (const FailingStep& step : kFailingSteps) {
        for (const std::string& output : kToolOutputs) {
            const std::string body = numbered("building unit ", 30) + output;
            const std::string out = compact_ci_log(step.setup + step.head + body + step.tail);
            // Under the step stand the lines of its output as the tool printed
            // them, the runner's own after them where they are the step's.
            const std::string name(step.name);
            EXPECT_NE(lines_under(out, name).find(body.substr(0, body.size() - 1)), std::string::npos)
                << step.runner << "\n"
                << out;
            EXPECT_NE(out.find("CI|STEP|n=" + name + " st=failed "), std::string::npos) << step.runner << "\n" << out;
            EXPECT_NE(out.find("status=failed "), std::string::npos) << step.runner << "\n" << out;
        }
    }
}

TEST(CiLogPlugin, ALongFailingStepKeepsItsTroubleAndItsLastLines) {
    std::string body;
    for (int i = 1; i <= 300; ++i) {
        body += i == 40 ? "error: cannot open shared object file libfoo.so\n"
                        : "building unit " + std::to_string(i % 7 == 0 ? 0 : i) + "\n";
    }
    const std::string log = passing_stage("Setup", 20) + "[Pipeline] { (Build)\n" + body + "[Pipeline] }\n" +
                            "ERROR: script returned exit code 2\n";
    std::string expected =
        "(39 output lines suppressed)\nerror: cannot open shared object file libfoo.so\n"
        "(160 output lines suppressed)";
    for (int i = 201; i <= 300; ++i) expected += "\nbuilding unit " + std::to_string(i % 7 == 0 ? 0 : i);
    EXPECT_EQ(lines_under(compact_ci_log(log), "Build"), expected) << compact_ci_log(log);
    // A run of identical lines comes back once, its copies counted after it,
    // where that is shorter.
    const std::string link = "ld: error: relocation overflow in a long line of the linker\n";
    std::string copies;
    for (int i = 0; i < 5; ++i) copies += link;
    const std::string linking =
        passing_stage("Setup", 300) + "[Pipeline] { (Link)\nx\nx\n" + copies + "[Pipeline] }\nFinished: FAILURE\n";
    EXPECT_EQ(lines_under(compact_ci_log(linking), "Link"), "x\nx\n" + link + "(4 repeated lines suppressed)");
}

TEST(CiLogPlugin, AnotherRunnersHeadingInsideAStepIsALineOfItsOutput) {
    const std::string diff = "diff --git a/f.txt b/f.txt\n--- a/f.txt\n+++ b/f.txt\n@@ -1 +1 @@\n-a\n+b\n";
    const std::string outputs[] = {
        "=== 2024-01-05 ===\n10:00:00 [2bd9759f4c] *CURRENT* Lower the limit\n+++ no more data (5) +++\n",
        "added 120 packages in 3s\nRun `npm audit` for details.\n",
        ">>> [1, 2, 3]\n",
        "--- Check passed\n",
    };
    for (const std::string& output : outputs) {
        const std::string log = "##[group]Run make check\n" + numbered("installing package ", 40) +
                                "##[group]Run make lint\n" + output + "##[error]Process completed with exit code 1.\n";
        const std::string out = compact_ci_log(log);
        EXPECT_NE(out.find("steps=2 "), std::string::npos) << out;
        EXPECT_EQ(lines_under(out, "Run make lint"), output + "##[error]Process completed with exit code 1.") << out;
    }
    // In a Buildkite log "--- " opens a step, but not as a diff's file line.
    const std::string buildkite = "--- :hammer: Setup\n" + numbered("installing package ", 40) + "--- Check\n" + diff +
                                  "🚨 Error: The command exited with status 1\n";
    const std::string out = compact_ci_log(buildkite);
    EXPECT_NE(out.find("steps=2 "), std::string::npos) << out;
    EXPECT_EQ(lines_under(out, "Check"), diff + "🚨 Error: The command exited with status 1") << out;
}

TEST(CiLogPlugin, TroubleThatNoLineCallsAFailureLeavesTheStatusUnknown) {
    // Each line names trouble without an error word: the summary says
    // neither success nor failure, and the stage's output comes back.
    for (const std::string_view trouble :
         {"/usr/bin/ld: cannot find -lssl: No such file or directory", "E: Unable to locate package libqt6-dev",
          "npm ERR! code ELIFECYCLE", "api/v1/bad31.proto:7:3: \"Foo\" is not defined."}) {
        const std::string stage =
            numbered("compiling unit ", 24) + std::string(trouble) + "\n" + numbered("packing unit ", 4);
        const std::string log = passing_stage("Setup", 80) + "[Pipeline] { (Build)\n" + stage + "[Pipeline] }\n";
        const std::string out = compact_ci_log(log);
        EXPECT_NE(out.find("provider=jenkins status=unknown steps=2 errors=1 "), std::string::npos) << out;
        EXPECT_NE(out.find("CI|STEP|n=Build st=unknown l=29 e=1 w=0"), std::string::npos) << out;
        EXPECT_EQ(lines_under(out, "Build"), stage.substr(0, stage.size() - 1)) << out;
    }
}

// A step's counts count the lines that say error or warning in words of
// their own: a package whose name holds the letters is no error, though its
// lines, naming trouble by the kit's rule, come back with the step's output.
TEST(CiLogPlugin, ErrorAndWarningCountsCountLinesThatSayTheWord) {
    struct Case {
        std::string lines;
        std::string_view counts;
        // The message the summary's error line quotes: the first line that reports an error.
        std::string_view message;
    };
    constexpr std::string_view kRunnerError = "Process completed with exit code 1.";
    const Case cases[] = {
        {"2025-06-24 14:36:38 install liberror-perl:all <none> 0.17029-2\n"
         "2025-06-24 14:36:38 status unpacked liberror-perl:all 0.17029-2\n"
         "2025-06-24 14:36:39 status installed liberror-perl:all 0.17029-2\n",
         "e=1 w=0", kRunnerError},
        {"Setting up forewarn (2.1-3) ...\nSetting up libwarning3:amd64 (3.0-1) ...\n", "e=1 w=0", kRunnerError},
        {"app.py:3: DeprecationWarning: use load()\nnpm WARN deprecated glob@7.2.3\nwarning: unused import\n"
         "RuntimeError: boom\nERRORS: 2\n",
         "e=3 w=3", "RuntimeError: boom"},
        // A name holding the word is no error: the runner's error mark is the step's one.
        {"cc -o error_utils error_utils.c\n", "e=1 w=0", kRunnerError},
        {"gcc -Wno-error=unused -c src/error.c\n", "e=1 w=0", kRunnerError},
        {"rm -f error.log\n", "e=1 w=0", kRunnerError},
        {"javac -d out src/ErrorHandler.java\n", "e=1 w=0", kRunnerError},
        {"cp errors.o build/\n", "e=1 w=0", kRunnerError},
        {"   Compiling error-chain v0.12.4\n", "e=1 w=0", kRunnerError},
        {"cc -o error_utils error_utils.c\nmake: *** [Makefile:3: all] Error 2\n", "e=2 w=0",
         "make: *** [Makefile:3: all] Error 2"},
    };
    for (const auto& [lines, counts, message] : cases) {
        const std::string step = numbered("unit ", 12) + lines + "##[error]" + std::string(kRunnerError);
        const std::string out = compact_ci_log("##[group]Run make setup\n" + numbered("installing package ", 120) +
                                               "##[group]Run make\nmake\n##[endgroup]\n" + step + "\n");
        EXPECT_NE(out.find(" st=failed l=" + std::to_string(std::count(step.begin(), step.end(), '\n') + 2) + " " +
                           std::string(counts) + "\n"),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find("\n!CI|ERROR|s=Run make msg=" + std::string(message) + "\n"), std::string::npos) << out;
        EXPECT_EQ(lines_under(out, "Run make"), "make\n" + step) << out;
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
        // A line of several markers is asked about each of them, and the next
        // line on its own.
        {"x ::group:: ##[group] [ci] step: ::group:: y", false},
        {"x ::group:: and ::group:: again\n::group::Build", true},
        {"x ##[group] ##[group]\n  ##[group]Run make ##[group]", true},
        {"::group::Build ::group:: x", true},
    };
    for (const auto& [text, matched] : cases) {
        SliceInput slice;
        slice.text_storage = text;
        EXPECT_EQ(plugin.detect(slice), (Detection{matched, 0.94f})) << text;
    }
}

TEST(CiLogPlugin, LinesOutsideTheRunnersFramingStayAsWritten) {
    const std::string stage =
        "[Pipeline] { (Build)\n" + numbered("compiling unit ", 12) + "[Pipeline] }\nFinished: SUCCESS";
    const std::string summary =
        "[Pipeline] { (Build)\n"
        "CI|BLOCK SUMMARY|provider=jenkins status=success steps=2 errors=0 warn=0 art=0 cache=0 retry=0\n"
        "CI|STEP|n=Build st=ok l=12 e=0 w=0\n"
        "CI|STEP|n=job st=ok l=1 e=0 w=0";
    const std::string foreign = "ssh: connect to host db-01 port 22: Connection refused\nnext step\n";
    // The runner's result is its last line; the stage it failed comes back.
    const std::string failed =
        "[Pipeline] { (Build)\n" + numbered("compiling unit ", 12) + "[Pipeline] }\nFinished: FAILURE\n" + foreign;
    const std::pair<std::string, std::string> cases[] = {
        {kShortTestSummary, kShortTestSummary},
        {kSqlErrors, kSqlErrors},
        {foreign + stage, foreign + summary},
        {"\x1b[1mheader\x1b[0m\n\x1b[36m" + stage, "\x1b[1mheader\x1b[0m\n" + summary},
        {failed, failed},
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
        // Buildkite's stamp, a control string, comes off whole or stays whole.
        {"\x1b_bk;t=1718020885858\x07hello\n", "hello\n"},
        {"a\n\x1b_bk;t=1718020885858\x1b\\b\n\x1b_bk;t=1718020885859\x07\n", "a\nb\n\n"},
        {"\x1b_bk;t=1718020885858\x07" + stamp + "x", stamp + "x"},
        {"\x1b_bk;t=1718020885858hello\n", std::nullopt},
        {"\x1b_bk;t=17\x1b[0m18\x07hello\n", std::nullopt},
        {"x \x1b_bk;t=1718020885858\x07y\n", std::nullopt},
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
        if (line.starts_with("\x1b_bk;t=")) {
            const std::size_t end = line.find_first_of("\x07\x1b", 2);
            if (end != std::string_view::npos && line[end] == '\x07') {
                line.remove_prefix(end + 1);
            } else if (end != std::string_view::npos && line.substr(end).starts_with("\x1b\\")) {
                line.remove_prefix(end + 2);
            }
        } else if (line.size() > 28 && line[27] == 'Z' && line[28] == ' ' &&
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
                                             "\x1b_bk;t=1718020885858\x07",
                                             "\x1b_bk;t=17",
                                             "\x07",
                                             "\x1b\\",
                                             "\x1b",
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
