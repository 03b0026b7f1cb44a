"""CI runner logs, JUnit and SARIF reports, Xcode and Bazel output through the module."""
import json
import re
from collections import Counter

import pytest

import zantibrel


def compressed(text):
    result = json.loads(zantibrel.compress(text))
    return result["tokens"], result["dictionary"]["paths"]


def numbered(stem, count):
    return [f"{stem}{i}" for i in range(1, count + 1)]


def test_ci_run_becomes_summary_failing_steps_and_first_error():
    build = [*numbered("compiling unit ", 12), "::error::Build failed", "::endgroup::", "Process completed with exit code 1."]
    text = "\n".join(["Run make setup", *numbered("installing package ", 40), "::group::Build", *build])
    tokens, paths = compressed(text)
    assert tokens == [{"Text": "Run make setup\n"
                       "CI|BLOCK SUMMARY|provider=github_actions status=failed steps=2 errors=2 warn=0 art=0 cache=0 retry=0\n"
                       "(40 output lines suppressed)\n"
                       "CI|STEP|n=Build st=failed l=14 e=2 w=0\n"
                       "!CI|ERROR|s=Build msg=Build failed\n"
                       "CI|STEP LINES|n=Build\n" + "\n".join(line for line in build if line != "::endgroup::")}]
    assert paths == {}


def test_ci_tally_without_failures_is_a_success():
    # A stage's close comes before Jenkins' verdict on it: the run's result says how it went.
    text = "\n".join(["[Pipeline] { (Test)", *numbered("running test ", 12), "12 passed, 0 failed", "[Pipeline] }",
                      "Finished: SUCCESS"])
    tokens, _ = compressed(text)
    assert tokens == [{"Text": "[Pipeline] { (Test)\n"
                       "CI|BLOCK SUMMARY|provider=jenkins status=success steps=2 errors=0 warn=0 art=0 cache=0 retry=0\n"
                       "CI|STEP|n=Test st=ok l=13 e=0 w=0\n"
                       "CI|STEP|n=job st=ok l=1 e=0 w=0"}]


def test_a_step_whose_end_the_log_does_not_show_comes_back_as_written():
    # A GitHub step ends only where the next opens: this one may have failed after.
    text = "\n".join(["::group::Test", *numbered("running test ", 12), "12 passed, 0 failed", "::endgroup::"])
    assert zantibrel.decompress(zantibrel.compress(text)) == text + "\n"


# Tools that print blank lines inside their output, each in a failing GitHub step: the step is one block
# from its opening to its close, however many tools printed in it.
TERRAFORM_PLAN = ["Terraform will perform the following actions:", "",
                  "  # aws_s3_bucket.site will be created", '  + resource "aws_s3_bucket" "site" {',
                  '      + bucket = "site-1"', "    }", "", "Plan: 1 to add, 0 to change, 0 to destroy."]
OUTPUTS_WITH_BLANK_LINES = {
    "ansible": ["PLAY [web] ***", "", "TASK [Gathering Facts] ***", "ok: [web1]", "ok: [web2]", "",
                "TASK [Check service health] ***", "ok: [web1]",
                'fatal: [web2]: FAILED! => {"changed": false, "msg": "non-zero return code", "rc": 3}', "",
                "PLAY RECAP ***",
                "web1                       : ok=2    changed=0    unreachable=0    failed=0    skipped=0",
                "web2                       : ok=1    changed=0    unreachable=0    failed=1    skipped=0"],
    "spring boot": ["2024-06-10 12:00:01.123  INFO 4242 --- [           main] com.example.App  : Starting App",
                    "2024-06-10 12:00:01.456  INFO 4242 --- [           main] com.example.App  : No active profile set", "",
                    "2024-06-10 12:00:02.789 ERROR 4242 --- [           main] o.s.boot.SpringApplication  : "
                    "Application run failed", "",
                    "2024-06-10 12:00:02.790  INFO 4242 --- [           main] o.s.b.a.l.ConditionEvaluationReportLogger  : "
                    "Error starting ApplicationContext."],
    "python traceback": ["Traceback (most recent call last):", '  File "/app/run.py", line 2, in <module>',
                         "    raise ValueError('bad config')", "ValueError: bad config", "",
                         "Traceback (most recent call last):", '  File "/app/check.py", line 1, in <module>',
                         "    import missing", "ModuleNotFoundError: No module named 'missing'"],
}


def shown_lines(text):
    return [line.rstrip() for line in text.split("\n") if line.strip()]


@pytest.mark.parametrize("before", [[], TERRAFORM_PLAN], ids=["alone", "after a terraform plan"])
@pytest.mark.parametrize("output", OUTPUTS_WITH_BLANK_LINES.values(), ids=OUTPUTS_WITH_BLANK_LINES.keys())
def test_a_failing_steps_output_comes_back_as_written_past_its_tools_blank_lines(output, before):
    step = ["##[group]Run ./deploy.sh", "./deploy.sh", "shell: /usr/bin/bash -e {0}", "##[endgroup]", *before,
            *output, "##[error]Process completed with exit code 1."]
    text = "\n".join(step) + "\n"
    assert shown_lines(zantibrel.decompress(zantibrel.compress(text))) == shown_lines(text)


def test_runner_stamps_are_taken_off_every_input_and_the_pipeline_prefix_stays():
    result = json.loads(zantibrel.compress("[Pipeline] echo hi"))
    assert result["tokens"] == [{"Text": "[Pipeline] echo hi"}]
    assert result["metadata"]["original_size"] == 18
    stamped = "2024-01-15T10:00:00.1234567Z hello world"
    assert json.loads(zantibrel.compress(stamped))["tokens"] == [{"Text": "hello world"}]


FLAKE8 = ("./app/m1.py:1:1: F401 'json' imported but unused\n./app/m2.py:2:1: E501 line too long (88 > 79 characters)\n"
          "./app/m3.py:3:1: W291 trailing whitespace\n")
# Long enough that its lines, kept where the runner's verdict leaves it unproven, leave the log shorter.
SETUP = "".join(f"installing package {i}\n" for i in range(300))
# A failing step whose runner writes its verdict after the step's close, a blank line before it.
VERDICT_AFTER_A_BLANK_LINE = {
    "jenkins stage": "[Pipeline] { (Setup)\n" + SETUP + "[Pipeline] }\n[Pipeline] { (Lint)\n" + FLAKE8
                     + "[Pipeline] }\n\nERROR: script returned exit code 1\nFinished: FAILURE\n",
    "jenkins pipeline": "Started by user admin\n[Pipeline] Start of Pipeline\n[Pipeline] node\n[Pipeline] {\n"
                        "[Pipeline] stage\n[Pipeline] { (Setup)\n" + SETUP + "[Pipeline] }\n[Pipeline] // stage\n"
                        "[Pipeline] stage\n[Pipeline] { (Lint)\n[Pipeline] sh\n+ flake8 app\n" + FLAKE8
                        + "[Pipeline] }\n[Pipeline] // stage\n[Pipeline] }\n[Pipeline] // node\n"
                        "[Pipeline] End of Pipeline\n\nERROR: script returned exit code 1\nFinished: FAILURE\n",
    "travis fold": "travis_fold:start:install\n" + SETUP + "travis_fold:end:install\ntravis_fold:start:lint\n" + FLAKE8
                   + "travis_fold:end:lint\n\nThe command \"flake8 app\" exited with 1.\n",
}


@pytest.mark.parametrize("text", VERDICT_AFTER_A_BLANK_LINE.values(), ids=VERDICT_AFTER_A_BLANK_LINE.keys())
def test_a_verdict_after_a_blank_line_belongs_to_the_step_closed_before_it(text):
    back = zantibrel.decompress(zantibrel.compress(text))
    assert "status=failed " in back and "Lint st=failed " in back.replace("lint st=", "Lint st="), back
    assert FLAKE8 in back, back
    # No line comes back more often than it stood.
    written = Counter(line for line in back.splitlines() if not line.startswith(("CI|", "!CI|", "(")))
    assert written - Counter(text.splitlines()) == Counter(), back


# A run whose runner says it ended well, in its own last lines.
PASSED_IN_THE_RUNNERS_WORDS = {
    "teamcity build status": "##teamcity[blockOpened name='Build']\n" + SETUP + "##teamcity[blockClosed name='Build']\n"
                             "##teamcity[buildStatus status='SUCCESS' text='Tests passed: 60']\n",
    "github cleanup": "##[group]Run make build\nmake build\n##[endgroup]\n" + SETUP
                      + "##[group]Run make test\nmake test\n##[endgroup]\n" + SETUP.replace("installing", "testing")
                      + "Post job cleanup.\nCleaning up orphan processes\n",
}


@pytest.mark.parametrize("text", PASSED_IN_THE_RUNNERS_WORDS.values(), ids=PASSED_IN_THE_RUNNERS_WORDS.keys())
def test_a_run_that_says_it_passed_reads_success(text):
    back = zantibrel.decompress(zantibrel.compress(text))
    assert "status=success " in back and "errors=0 " in back, back
    assert "suppressed)" not in back, back


def github_log(lines, failing):
    """A GitHub Actions log of `lines` lines as its runner writes it, stamps and all: a checkout step's
    progress, then a test step, failing or passing (the next step's opening shows its end)."""
    progress = [f"remote: Compressing objects: {i:3d}% ({i}/{lines}), reused {i} (delta 0), pack-reused 0 from "
                f"https://github.com/acme/shop" for i in range(lines - 6)]
    end = "##[error]Process completed with exit code 2." if failing else "##[group]Run actions/upload-artifact@v4"
    log = ["##[group]Run actions/checkout@v4", "##[endgroup]", *progress, "##[group]Run make test", "make test",
           "##[endgroup]", end]
    assert len(log) == lines
    return "".join(f"2024-05-02T10:00:{at % 60:02d}.0000000Z {line}\n" for at, line in enumerate(log))


@pytest.mark.parametrize("lines", [10, 60, 260])
@pytest.mark.parametrize("failing", [True, False], ids=["failing", "passing"])
def test_a_github_log_names_its_provider_at_any_length(lines, failing):
    back = zantibrel.decompress(zantibrel.compress(github_log(lines, failing)))
    assert re.findall(r"provider=(\S+)", back) == ["github_actions"], back


def test_buildkite_stamps_come_off_whole():
    stamped = "".join(f"\x1b_bk;t={1718020885858 + i}\x07{line}\n" for i, line in enumerate(["--- Build", *SETUP.splitlines()]))
    back = zantibrel.decompress(zantibrel.compress(stamped))
    assert "bk;t=" not in back and "\x07" not in back, back
    assert zantibrel.decompress(zantibrel.compress("\x1b_bk;t=1718020885858\x07hello\n")) == "hello\n"


# Other tools' output holding one line that a CI runner also writes.
CI_LOOKING_LINES = {
    "exit code after a test summary": "=== short test summary info ===\n"
                                      "FAILED tests/test_a.py::test_x - AssertionError: assert 3 == 4\n"
                                      "Error: Process completed with exit code 2.\n"
                                      "ssh: connect to host db-01 port 22: Connection refused\n"
                                      "open docker.sock: permission denied\n",
    "exit code among sql errors": "Parse error near line 5: no such column: x\n"
                                  "or: Process completed with exit code 2.\n"
                                  "  SELECT total / 0, x FROM orders;\n"
                                  "                    ^--- error here\n"
                                  "Parse error near line 6: near \"SELEC\": syntax error\n",
    "pipeline step after a merge": "MERGE parser.c\nfatal: merge conflict in parser.c\n[Pipeline] sh\nnext step\n",
    "annotations and a result": "::error file=app.py,line=3::boom\n"
                                + "".join(f"checked module {i} of the release\n" for i in range(12))
                                + "::endgroup::\nFinished: FAILURE\nERROR: Job failed: exit code 1\n",
}


@pytest.mark.parametrize("text", CI_LOOKING_LINES.values(), ids=CI_LOOKING_LINES.keys())
def test_a_runners_line_makes_no_other_output_its_own(text):
    assert "CI|" not in zantibrel.compress(text)
    assert zantibrel.decompress(zantibrel.compress(text)) == text


def test_a_runners_log_keeps_the_lines_before_its_framing_and_its_failures():
    steps = "".join(f"::group::Step {i}\n" + "".join(f"running part {n}\n" for n in range(12)) + "::endgroup::\n"
                    for i in range(3))
    before = "ssh: connect to host db-01 port 22: Connection refused\n"
    failure = 'Parse error near line 6: near "SELEC": syntax error\n'
    text = before + steps + failure + steps
    back = zantibrel.decompress(zantibrel.compress(text))
    # The failure names trouble; no line says the step failed.
    assert back.startswith(before + "::group::Step 0\nCI|BLOCK SUMMARY|provider=github_actions status=unknown "), back
    assert failure in back


def test_junit_report_becomes_summary_lines():
    lines = ['<testsuite name="S" tests="12" failures="1" time="0.5">',
             *[f'<testcase classname="C" name="a{n}" time="0.01"/>' for n in range(1, 12)],
             '<testcase classname="C" name="b" time="0.25"><failure message="boom">at C.b(C.java:7)</failure></testcase>',
             "</testsuite>"]
    result = json.loads(zantibrel.compress("\n".join(lines)))
    assert result["tokens"] == [{"Text": lines[0] + "\n"
                                 "JUNIT|SUMMARY|suites=1 tests=12 failures=1 errors=0 skipped=0 time=0.500s\n"
                                 "!JUNIT|FAIL|suite=S test=C::b time=0.250s msg=boom at C.b(C.java:7)\n"
                                 "JUNIT|SLOW|test=C::b time=0.250s"}]
    assert all(not entries for entries in result["dictionary"].values())


def test_sarif_document_becomes_summary_lines():
    doc = {"version": "2.1.0", "runs": [{"tool": {"driver": {"name": "scan"}}, "results": [
        {"level": "error", "ruleId": "R1", "message": {"text": f"finding {n}"},
         "locations": [{"physicalLocation": {"artifactLocation": {"uri": "src/x.c"}, "region": {"startLine": n}}}]}
        for n in range(1, 4)]}]}
    text = json.dumps(doc, indent=2)
    tokens, _ = compressed(text)
    assert tokens[0]["Text"].startswith("{\nSARIF|SUMMARY|runs=1 results=3 error=3 warning=0 note=0 none=0 tools=scan\n")
    assert "!SARIF|RESULT|level=error rule=R1 loc=src/x.c:2 msg=finding 2" in tokens[0]["Text"]


def test_bazel_build_keeps_first_line_and_info_lines():
    info = ["INFO: Analyzed target //app:server (12 packages loaded, 340 targets configured).",
            "INFO: Found 1 target...", "INFO: Elapsed time: 12.345s, Critical Path: 8.90s",
            "INFO: 1,200 processes: 300 internal, 900 linux-sandbox.",
            "INFO: Build completed successfully, 1,200 total actions"]
    text = "\n".join(["bazel build //app:server", info[0], info[1],
                      *[f"[1,{n:03d} / 1,200] Compiling app/unit_{n}.cc; 3s linux-sandbox" for n in range(20, 30)],
                      "Target //app:server up-to-date:", "  bazel-bin/app/server", *info[2:]])
    tokens, _ = compressed(text)
    assert tokens == [{"Text": "\n".join(["bazel build //app:server", *info[:2], "(12 other lines suppressed)",
                                         *info[2:]])}]


def restored(text):
    """decompress of a result whose only token is the text, with an empty dictionary."""
    result = json.loads(zantibrel.compress("x"))
    result["tokens"] = [{"Text": text}]
    return zantibrel.decompress(json.dumps(result))


def test_xcode_lines_come_back_and_probe_runs_stay():
    assert restored("$XC|CD|4|/x\n$XC|B|2|/usr/bin/clang|-c a.c\n$XC|PROBE|x5") == (
        "    cd /x\n  /usr/bin/clang -c a.c\n$XC|PROBE|x5\n")


def test_xcode_log_compresses_to_marker_lines_and_restores():
    step = "CompileC /tmp/build/{0}.o /src/app/{0}.m (in target 'App' from project 'App')"
    tool = "    /usr/bin/clang -x objective-c -c /src/app/{0}.m -o /tmp/build/{0}.o"
    text = "\n".join([step.format("a"), tool.format("a"), step.format("b"), tool.format("b")])
    result = zantibrel.compress(text)
    lines = json.loads(result)["tokens"][0]["Text"].splitlines()
    assert len(lines) == 4 and all(line.startswith("$XC|") for line in lines), lines
    assert zantibrel.decompress(result) == text + "\n"
