"""CI runner logs, JUnit and SARIF reports, Xcode and Bazel output through the module."""
import json

import zantibrel


def compressed(text):
    result = json.loads(zantibrel.compress(text))
    return result["tokens"], result["dictionary"]["paths"]


def numbered(stem, count):
    return [f"{stem}{i}" for i in range(1, count + 1)]


def test_ci_run_becomes_summary_failing_steps_and_first_error():
    text = "\n".join(["Run make build", "::group::Build", *numbered("compiling unit ", 12), "::error::Build failed",
                      "::endgroup::", "Process completed with exit code 1."])
    tokens, paths = compressed(text)
    assert tokens == [{"Text": "Run make build\n"
                       "CI|SUMMARY|provider=github_actions status=failed steps=3 errors=2 warn=0 art=0 cache=0 retry=0\n"
                       "CI|STEP|n=Build st=failed l=13 e=1 w=0\nCI|STEP|n=job st=failed l=1 e=1 w=0\n"
                       "!CI|ERROR|s=Build msg=Build failed"}]
    assert paths == {}


def test_ci_tally_without_failures_is_a_success():
    text = "\n".join(["::group::Test", *numbered("running test ", 12), "12 passed, 0 failed", "::endgroup::"])
    tokens, _ = compressed(text)
    assert tokens == [{"Text": "::group::Test\n"
                       "CI|SUMMARY|provider=github_actions status=success steps=1 errors=0 warn=0 art=0 cache=0 retry=0\n"
                       "CI|STEP|n=Test st=ok l=13 e=0 w=0"}]


def test_runner_prefixes_are_taken_off_every_input():
    result = json.loads(zantibrel.compress("[Pipeline] echo hi"))
    assert result["tokens"] == [{"Text": "echo hi"}]
    assert result["metadata"]["original_size"] == 18
    stamped = "2024-01-15T10:00:00.1234567Z hello world"
    assert json.loads(zantibrel.compress(stamped))["tokens"] == [{"Text": "hello world"}]
