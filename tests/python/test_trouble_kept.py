"""No summary reports success over a failure, and a block's trouble survives
the plugin that compacts it."""
import json
import re
from pathlib import Path

import pytest

import zantibrel


def rt(text):
    return zantibrel.decompress(zantibrel.compress(text))


FILLER = "".join(f"[INFO] Building module-{i} step with some text\n" for i in range(12))

RUNNER_HEADS = [
    "::group::Build\n",
    "[Pipeline] { (Build)\n",
    "Running with gitlab-runner 16.0 (abc)\n",
    "##[group]Run actions/checkout@v4\n",
    "section_start:1700000000:build\n",
]

TROUBLE = [
    "[ERROR] Tests run: 14, Failures: 1, Errors: 0, Skipped: 0",
    "Traceback (most recent call last):",
    "bash: ./deploy.sh: Permission denied",
    "protoc: error while loading shared libraries: libprotobuf.so.32",
]


def assert_trouble_kept_without_success(text, trouble):
    restored = rt(text)
    assert trouble in restored
    assert "status=success" not in restored
    assert " errors=0 " not in restored


@pytest.mark.parametrize("head", RUNNER_HEADS)
@pytest.mark.parametrize("trouble", TROUBLE)
def test_a_runners_log_keeps_its_trouble_and_claims_no_success(head, trouble):
    assert_trouble_kept_without_success(head + FILLER + trouble + "\nrunning 3 tests\n", trouble)


# The openers of a step of six runners.
STEP_OPENERS = [
    "::group::Test suite\n",
    "##[group]Run cargo test\n",
    "[Pipeline] { (Test suite)\n",
    "section_start:1712000000:test_suite\r\x1b[0KTest suite\n",
    "##[section]Starting: Test suite\n",
    "travis_fold:start:test_suite\n",
]

# Lines of trouble that hold none of the words a tally of errors is made of.
TROUBLE_WITHOUT_AN_ERROR_WORD = [
    "/usr/bin/ld: cannot find -lssl: No such file or directory",
    "E: Unable to locate package libqt6-dev",
    "npm ERR! code ELIFECYCLE",
]


@pytest.mark.parametrize("opener", STEP_OPENERS)
@pytest.mark.parametrize("trouble", TROUBLE_WITHOUT_AN_ERROR_WORD)
def test_a_step_among_other_tools_lines_claims_no_success_over_its_trouble(opener, trouble):
    lines = opener + "[INFO] " + "-" * 72 + "\nrunning 7 tests\n" + trouble + "\nCompiling serde v1.0.203\n"
    assert_trouble_kept_without_success(lines, trouble)


def test_a_jenkins_stage_of_several_tools_claims_no_success_over_their_trouble():
    stage = ("[Pipeline] { (Build)\nnpm ERR! code ELIFECYCLE\n"
             "platform linux -- Python 3.12.1, pytest-8.0.0, pluggy-1.4.0\n"
             "api/v1/bad31.proto:7:3: \"Foo\" is not defined.\n")
    restored = rt(stage)
    for line in ("npm ERR! code ELIFECYCLE", 'api/v1/bad31.proto:7:3: "Foo" is not defined.'):
        assert line in restored
    assert "status=success" not in restored
    assert " errors=0 " not in restored
    assert " st=ok " not in restored


def test_a_github_step_that_ends_in_an_error_is_the_step_that_failed():
    stamp = "2024-01-15T10:00:00.1234567Z "
    setup = f"{stamp}##[group]Run make setup\n" + "".join(f"{stamp}installing package {i}\n" for i in range(80))
    log = setup + "".join(
        f"{stamp}##[group]Run make {step}\n{stamp}make {step}\n{stamp}##[endgroup]\n"
        + "".join(f"{stamp}compiling unit {i} of {step}\n" for i in range(8))
        + f"{stamp}##[error]Process completed with exit code 1.\n"
        for step in ("build", "test", "lint")
    )
    restored = rt(log)
    assert "status=failed steps=4 errors=3 " in restored
    for step in ("build", "test", "lint"):
        assert f"CI|STEP|n=Run make {step} st=failed" in restored
        # What each step printed comes back as written.
        assert "".join(f"compiling unit {i} of {step}\n" for i in range(8)) in restored


@pytest.mark.parametrize(
    "text",
    [
        # The run failed with no test failing: no "0 failed" stands over it.
        "=== RUN   TestA\n--- PASS: TestA (0.00s)\nFAIL\n",
        # A warning and cargo's status line beside a counted error.
        "warning: this `if` has identical blocks\nCompiling crate app v0.1.0\nerror[E0308]: mismatched types\n",
    ],
)
def test_lines_no_summary_counts_come_back(text):
    assert rt(text) == text


def test_a_failing_go_test_keeps_its_time_and_the_runs_verdict():
    runs = "".join(f"=== RUN   TestA{i}\n--- PASS: TestA{i} (0.00s)\n" for i in range(30))
    restored = rt(runs + "=== RUN   TestA35\n--- FAIL: TestA35 (0.00s)\nFAIL\nFAIL\texample.com/m\t0.004s\n")
    assert "--- FAIL: TestA35 (0.00s)" in restored
    assert "\nFAIL\n" in restored


def go_event(action, test=None, **more):
    event = {"Time": "2026-12-15T10:26:32.474487028Z", "Action": action, "Package": "example.com/m"}
    if test:
        event["Test"] = test
    event.update(more)
    return json.dumps(event, separators=(",", ":")) + "\n"


def test_a_go_json_package_that_failed_with_no_test_failing_says_so():
    tests = [f"TestA{i}" for i in range(20)]
    stream = "".join(go_event("run", test) for test in tests)
    stream += "".join(go_event("pass", test, Elapsed=0) for test in tests)
    stream += go_event("output", Output="FAIL\texample.com/m\t0.01s\n") + go_event("fail", Elapsed=0.01)
    restored = rt(stream)
    assert "PKG: example.com/m | FAIL | 20 tests, 20 passed, 0 skipped" in restored
    assert "SUMMARY: 1 packages (1 failed)," in restored


TOOL_OUTPUT = Path(__file__).resolve().parents[1] / "fixtures" / "tool_output"
GO_NOTE = re.compile(r"^\((\d+) passing test lines? suppressed\)$")
GO_SUMMARY = re.compile(r"^\[GO TEST\] \d+ passed, (\d+) failed")
GO_FAIL = re.compile(r"^\s*--- FAIL: |^FAIL\b")
GO_RESULT = re.compile(r"^\s*--- (FAIL|SKIP): (\S+)")
# The lines a go test block may leave out: a test's start, pause and going
# on, its pass, the run's pass.
GO_PASSING = re.compile(r"^=== [A-Z]+ +\S|^\s*--- PASS: |^PASS$|^ok  \t")


def assert_go_run_kept(text, restored):
    """A go test run's content lines come back in their order, each left out
    counted, every line but a passing test's as written, and no summary
    saying 0 failed over a run that failed."""
    lines = [line for line in text.splitlines() if line.strip()]
    kept = [line for line in restored.splitlines()
            if line.strip() and not GO_NOTE.match(line) and not GO_SUMMARY.match(line)]
    counted = sum(int(GO_NOTE.match(line).group(1)) for line in restored.splitlines() if GO_NOTE.match(line))
    remaining = iter(lines)
    assert all(line in remaining for line in kept)
    assert len(kept) + counted == len(lines)
    # Only a passing test's lines are left out: a failing test keeps its
    # start, its result and its messages.
    assert [line for line in lines if not GO_PASSING.match(line)] == [
        line for line in kept if not GO_PASSING.match(line)]
    not_passing = {match.group(2) for match in map(GO_RESULT.match, lines) if match}
    assert {name for name in not_passing if f"=== RUN   {name}" in lines} <= {
        line.removeprefix("=== RUN   ") for line in kept}
    if any(GO_FAIL.match(line) for line in lines):
        summaries = map(GO_SUMMARY.match, restored.splitlines())
        assert not [summary for summary in summaries if summary and summary.group(1) == "0"]


@pytest.mark.parametrize("text", [
    pytest.param("=== RUN   TestA57\n    a_test.go:57: expected 3, got 4\ncache hit 1\n--- FAIL: TestA57 (0.00s)\n",
                 id="a failure message before another voice's line"),
    pytest.param((TOOL_OUTPUT / "go_test_subtests.txt").read_text(), id="go test -v with subtests, a skip, failures"),
    pytest.param((TOOL_OUTPUT / "go_test_twenty.txt").read_text(), id="go test -v of twenty tests"),
])
def test_a_go_test_block_keeps_its_lines_in_order_and_counts_what_it_leaves_out(text):
    assert_go_run_kept(text, rt(text))


# Real runs of go test, -v and without.
GO_RUNS = ["go_test_subtests.txt", "go_test_twenty.txt", "go_test_parallel_ledger.txt", "go_test_without_v.txt"]


@pytest.mark.parametrize("name", GO_RUNS)
def test_a_go_test_run_cut_by_a_blank_line_anywhere_keeps_its_lines_and_claims_no_pass(name):
    text = (TOOL_OUTPUT / name).read_text()
    lines = text.splitlines()
    for at in range(1, len(lines)):
        cut = "\n".join(lines[:at] + [""] + lines[at:]) + "\n"
        try:
            assert_go_run_kept(text, rt(cut))
        except AssertionError as fault:
            raise AssertionError(f"cut before line {at + 1}: {lines[at]!r}") from fault


GO_JSON_NO_FAILURE = re.compile(r"^(?:PKG|SUMMARY): .*\b0 failed", re.MULTILINE)


def go_json_messages(events):
    """What the failing tests of a go test -json stream printed of their own."""
    failing = {event["Test"] for event in events if event["Action"] == "fail" and "Test" in event}
    return [event["Output"].strip() for event in events if event["Action"] == "output"
            and event.get("Test") in failing and not GO_PASSING.match(event["Output"].strip())
            and not GO_RESULT.match(event["Output"])]


@pytest.mark.parametrize("name", ["go_test_json_twenty.txt", "go_test_json_parallel_ledger.txt"])
def test_a_go_test_json_stream_cut_by_a_blank_line_anywhere_keeps_its_messages_and_claims_no_pass(name):
    lines = (TOOL_OUTPUT / name).read_text().splitlines()
    messages = go_json_messages([json.loads(line) for line in lines])
    assert messages
    for at in range(1, len(lines)):
        restored = rt("\n".join(lines[:at] + [""] + lines[at:]) + "\n")
        assert not GO_JSON_NO_FAILURE.findall(restored), f"cut before line {at + 1}"
        assert [message for message in messages if message not in restored] == [], f"cut before line {at + 1}"


JAVA_NATIVE_FRAMES = (
    "java.lang.RuntimeException\n"
    "        at io.x_y.z9.Invoice_Runner2.main(Unknown Source)\n"
    "        at java.lang.Stage1.run(Native Method)\n"
    "        at jdk.internal.reflect.Bar$Inner.main(Unknown Source)\n"
)


@pytest.mark.parametrize("trace", [
    pytest.param((TOOL_OUTPUT / "java_trace_deep_lambda.txt").read_text(), id="a deep trace, lambda frames"),
    pytest.param(JAVA_NATIVE_FRAMES, id="frames of no source file"),
])
def test_a_java_trace_keeps_every_frames_place(trace):
    restored = rt(trace)
    assert "(...)" not in restored
    frames = [line for line in restored.splitlines() if line.lstrip().startswith("at ")]
    assert frames and all(frame in trace.splitlines() for frame in frames)


# A failing step of each runner the CI log compaction knows, as the runner
# prints it: its opening lines, then the tool's output, then its close.
STEP_FRAMES = {
    "github": ("##[group]Run make check\nmake check\nshell: /usr/bin/bash -e {0}\n##[endgroup]\n",
               "##[error]Process completed with exit code 2.\n"),
    "gitlab": ("Running with gitlab-runner 16.11.0 (91a27b2a)\n"
               "section_start:1712000000:step_script\r\x1b[0KExecuting \"step_script\" stage of the job script\n"
               "$ make check\n",
               "section_end:1712000001:step_script\r\x1b[0K\nERROR: Job failed: exit code 2\n"),
    "jenkins": ("[Pipeline] stage\n[Pipeline] { (Check)\n[Pipeline] sh\n+ make check\n",
                "[Pipeline] }\n[Pipeline] // stage\nERROR: script returned exit code 2\nFinished: FAILURE\n"),
    "azure": ("##[section]Starting: Check\nScript contents:\nmake check\n",
              "##[error]Bash exited with code '2'.\n##[section]Finishing: Check\n"),
    "buildkite": ("--- :hammer: Check\n$ make check\n", "^^^ +++\n🚨 Error: The command exited with status 2\n"),
    "teamcity": ("##teamcity[blockOpened name='Check']\n",
                 "##teamcity[buildProblem description='make check exited with code 2']\n"
                 "##teamcity[blockClosed name='Check']\n"),
    "travis": ("travis_fold:start:check\n$ make check\n", "travis_fold:end:check\nThe command \"make check\" exited with 2.\n"),
    "custom": ("### Step: check\n$ make check\n", "make: *** [Makefile:12: check] Error 2\n"),
}

# What tools print when they fail, read here on its own terms: a reader's
# rule, not the module's.
TROUBLE_LINE = re.compile(
    r"(?i)\b(errors?|err!|fail(ed|ure|s)?|fatal|exception|traceback|panic(ked)?|denied|refused|cannot|can't|"
    r"could not|unable to|not found|no such file|undefined|not defined|segmentation fault|core dumped|killed|"
    r"timed out|aborted|conflicts?|rejected|forbidden|unauthorized|invalid)\b|^\s*E: |exit (code|status) [1-9]|"
    r"non-zero")
COLOUR = re.compile(r"\x1b\[[0-9;?]*[ -/]*[@-~]")
# Times, which a form may write as offsets; a record's members, which a form
# may lay out anew; and the quiet level words of a log line, which a form may
# leave out: none of them tells what went wrong.
STAMP = re.compile(r"\d{4}-\d\d-\d\d[T ]\d\d:\d\d:\d\d[.,\d]*(Z|[+-]\d\d:?\d\d| ?UTC)?|"
                   r"\b[A-Z][a-z]{2} [ \d]\d \d\d:\d\d:\d\d\b|\d\d/[A-Z][a-z]{2}/\d{4}[: ]\d\d:\d\d:\d\d( [+-]\d{4})?")
MESSAGE_MEMBERS = ("Output", "msg", "message", "MESSAGE", "log", "event", "error", "err")
TIME_MEMBERS = {"time", "Time", "ts", "timestamp", "@timestamp", "Elapsed", "elapsed"}
QUIET_LEVELS = {"info", "debug", "trace", "notice"}


def reading_words(line):
    line = COLOUR.sub("", line)
    if line.lstrip().startswith("{"):
        try:
            record = json.loads(line)
        except ValueError:
            record = None
        if isinstance(record, dict):
            said = [str(record[key]) for key in MESSAGE_MEMBERS if key in record]
            line = " ".join(said or [str(v) for k, v in record.items() if k not in TIME_MEMBERS])
    words = re.findall(r"[a-z0-9_]{3,}", STAMP.sub(" ", line).lower())
    return [word for word in words if word not in QUIET_LEVELS]


def lost_trouble(text, restored):
    """The lines of trouble of `text` no line of `restored` holds every word of."""
    back = [COLOUR.sub("", line).lower() for line in restored.split("\n")]
    lost = []
    for line in text.split("\n"):
        words = reading_words(line)
        if words and TROUBLE_LINE.search(COLOUR.sub("", line)) and not any(all(w in b for w in words) for b in back):
            lost.append(line)
    return lost


SAMPLE_ROOT = Path(__file__).resolve().parents[1] / "fixtures"


def samples():
    for folder in ("real", "tool_output"):
        for path in sorted((SAMPLE_ROOT / folder).rglob("*")):
            if path.is_file() and path.suffix != ".md":
                yield pytest.param(path, id=str(path.relative_to(SAMPLE_ROOT)))


def readable(line, restored_lines):
    words = reading_words(line)
    return not words or any(all(w in b for w in words) for b in restored_lines)


# A summary saying that all went well.
CLAIM = re.compile(r"status=success|\bst=ok\b|^!?CI\|.*\berrors=0\b", re.MULTILINE)


@pytest.mark.parametrize("path", list(samples()))
def test_a_failing_step_keeps_every_trouble_line_and_the_last_lines_of_the_tool_it_ran(path):
    text = path.read_text(encoding="utf-8", errors="replace")
    body = text if text.endswith("\n") else text + "\n"
    # A line the sample's own plugin does not keep alone is that plugin's
    # to keep, not the step's.
    alone = rt(body)
    lost_alone = set(lost_trouble(body, alone))
    alone_lines = [COLOUR.sub("", line).lower() for line in alone.split("\n")]
    # A tool says why it failed mostly in its last lines.
    last = [line for line in [line for line in body.split("\n") if line.strip()][-10:]
            if readable(line, alone_lines)]
    lost = {}
    for runner, (head, tail) in STEP_FRAMES.items():
        # Straight before the runner's close, and after a blank line.
        for gap in ("", "\n"):
            restored = rt(head + body + gap + tail)
            back = [COLOUR.sub("", line).lower() for line in restored.split("\n")]
            missing = [line for line in lost_trouble(body, restored) if line not in lost_alone]
            missing += [line for line in last if not readable(line, back)]
            missing += [claim.group(0) for claim in [CLAIM.search(restored)] if claim]
            if missing:
                lost[runner + (" after a blank line" if gap else "")] = missing[:3]
    assert not lost


@pytest.mark.parametrize("line", [
    "error: cost $PL here",
    "$PY|EX|ValueError|bad",
    "fatal: $JST|com.example.Main|run|Main.java|3",
    "x // [FUZZY_DUP] base=$P1, patch=0:x->y error",
    "error: $M1 and $P1 missing",
    "(3 output lines suppressed) error",
    "CI|STEP LINES|n=Build failed",
])
def test_a_line_of_trouble_that_looks_like_a_marker_comes_back_as_written_from_its_step(line):
    setup = "::group::Setup\n" + "".join(f"installing package {i}\n" for i in range(120))
    log = setup + "::group::Build\n" + "".join(f"compiling unit {i} of the release\n" for i in range(30)) + line + "\n"
    restored = rt(log + "::endgroup::\n")
    assert "CI|STEP LINES|n=Build\n" in restored
    assert restored.endswith("\n" + line + "\n")
