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


@pytest.mark.parametrize("head", RUNNER_HEADS)
@pytest.mark.parametrize("trouble", TROUBLE)
def test_a_runners_log_keeps_its_trouble_and_claims_no_success(head, trouble):
    restored = rt(head + FILLER + trouble + "\nrunning 3 tests\n")
    assert trouble in restored
    assert "status=success" not in restored
    assert " errors=0 " not in restored


def test_a_github_step_that_ends_in_an_error_is_the_step_that_failed():
    stamp = "2024-01-15T10:00:00.1234567Z "
    log = "".join(
        f"{stamp}##[group]Run make {step}\n{stamp}make {step}\n{stamp}##[endgroup]\n"
        + "".join(f"{stamp}compiling unit {i} of {step}\n" for i in range(8))
        + f"{stamp}##[error]Process completed with exit code 1.\n"
        for step in ("build", "test", "lint")
    )
    restored = rt(log)
    assert "status=failed steps=3 errors=3 " in restored
    for step in ("build", "test", "lint"):
        assert f"CI|STEP|n=Run make {step} st=failed" in restored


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
    assert "PKG: example.com/m | FAIL | 20 tests, 20 passed, 0 failed" in restored
    assert "SUMMARY: 1 packages (1 failed)," in restored


TOOL_OUTPUT = Path(__file__).resolve().parents[1] / "fixtures" / "tool_output"
GO_NOTE = re.compile(r"^\((\d+) passing test lines? suppressed\)$")
GO_SUMMARY = re.compile(r"^\[GO TEST\] \d+ passed, (\d+) failed")
GO_FAIL = re.compile(r"^\s*--- FAIL: |^FAIL\b")
GO_RESULT = re.compile(r"^\s*--- (FAIL|SKIP): (\S+)")
# The lines a go test block may leave out: a test's start, its pass, the run's pass.
GO_PASSING = re.compile(r"^=== RUN   |^\s*--- PASS: |^PASS$|^ok  \t")


@pytest.mark.parametrize("text", [
    pytest.param("=== RUN   TestA57\n    a_test.go:57: expected 3, got 4\ncache hit 1\n--- FAIL: TestA57 (0.00s)\n",
                 id="a failure message before another voice's line"),
    pytest.param((TOOL_OUTPUT / "go_test_subtests.txt").read_text(), id="go test -v with subtests, a skip, failures"),
    pytest.param((TOOL_OUTPUT / "go_test_twenty.txt").read_text(), id="go test -v of twenty tests"),
])
def test_a_go_test_block_keeps_its_lines_in_order_and_counts_what_it_leaves_out(text):
    restored = rt(text).splitlines()
    lines = text.splitlines()
    kept = [line for line in restored if not GO_NOTE.match(line) and not GO_SUMMARY.match(line)]
    counted = sum(int(GO_NOTE.match(line).group(1)) for line in restored if GO_NOTE.match(line))
    # What comes back stands in the order it was written, and every line left out is counted.
    remaining = iter(lines)
    assert all(line in remaining for line in kept)
    assert len(kept) + counted == len(lines)
    # Only a passing test's lines are left out; a failing or skipped test keeps its start.
    assert [line for line in lines if not GO_PASSING.match(line)] == [
        line for line in kept if not GO_PASSING.match(line)]
    not_passing = {match.group(2) for match in map(GO_RESULT.match, lines) if match}
    assert {name for name in not_passing if f"=== RUN   {name}" in lines} <= {
        line.removeprefix("=== RUN   ") for line in kept}
    # No summary says 0 failed over a failure of its block.
    for at, line in enumerate(restored):
        summary = GO_SUMMARY.match(line)
        if summary and summary.group(1) == "0":
            block = restored[at + 1:]
            block = block[:next((i for i, l in enumerate(block) if GO_SUMMARY.match(l)), len(block))]
            assert not any(GO_FAIL.match(l) for l in block)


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
