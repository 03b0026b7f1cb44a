"""go test's JSON stream and JSON access and platform logs as their tools print them today: a package's own
output is its failure's reason and its FAIL line keeps its time; a record whose HTTP status (under whichever
member the server names it) or whose platform status reports a failure stays as written, never inside a count
of records left out; a duration a log line ends with is read; `aws logs tail` keeps where an error happened."""
import json
import sys
from collections import Counter
from pathlib import Path

import pytest
import zantibrel

from tool_runs import PLACES, placed, uncounted

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bench"))
from tool_failures import GO_TEST_JSON_CACHED_RUN, GO_TEST_JSON_RUN  # noqa: E402


def restored(text):
    return zantibrel.decompress(zantibrel.compress(text))


def compact(record):
    return json.dumps(record, separators=(",", ":"))


# Inside a CI step the runner's form gives these streams back as written: the places where their own
# forms read them.
REPORTED_PLACES = [place for place in PLACES if place != "in a GitHub Actions step"]

GO_PASSING = [line for line in GO_TEST_JSON_RUN if '"example.com/okpkg"' in line]

GO_RUNS = [
    # A TestMain that exits 1 after its tests all passed: the package fails with no test failing.
    ("failing TestMain", GO_TEST_JSON_RUN,
     ["PKG: example.com/gop | FAIL | 3 tests, 3 passed, 0 skipped (0.003s)",
      "    leak check: 3 goroutines still running",
      "    FAIL\texample.com/gop\t0.003s", "PKG: example.com/okpkg | 2 tests, 2 passed, 0 failed, 0 skipped (0.003s)"]),
    ("passing package", GO_PASSING, ["PKG: example.com/okpkg | 2 tests, 2 passed, 0 failed, 0 skipped (0.003s)",
                                     "SUMMARY: 1 packages, 2 tests, 2 passed, 0 failed, 0 skipped in this block"]),
    # Results not run again: the time is go's word for it, never "0s".
    ("cached packages", GO_TEST_JSON_CACHED_RUN,
     ["PKG: example.com/shop/pay | 2 tests, 2 passed, 0 failed, 0 skipped (cached)",
      "PKG: example.com/shop/skip | 2 tests, 1 passed, 0 failed, 1 skipped (cached)", "    s_test.go:5: no database in CI"]),
]


@pytest.mark.parametrize("place", REPORTED_PLACES)
@pytest.mark.parametrize("name, lines, report", GO_RUNS, ids=[run[0] for run in GO_RUNS])
def test_go_test_json_keeps_a_packages_reason_and_time_and_counts_its_events(name, lines, report, place):
    text = placed(lines, place, "go test -json ./...")
    back = restored(text).split("\n")
    for line in report:
        assert line in back
    # The report stands for the events alone: the command line above them is the shell's, and stands.
    assert back[place == "after its command"] == f"go test -json ({len(lines)} lines omitted, reported below)"
    assert uncounted(text) == []


COMMAND_LINES = ["$ go test -json ./...", "+ go test -json ./...", "me@ci-runner:~/m$ go test -json ./...",
                 "$ go test -count=1 -json ./..."]


# A command line over a stream's events is never counted with them: it comes back as written, over the
# report of the events alone.
@pytest.mark.parametrize("command", COMMAND_LINES)
def test_a_command_line_over_go_test_events_stands_over_their_report(command):
    back = restored("\n".join([command] + GO_PASSING) + "\n").split("\n")
    assert back[:2] == [command, f"go test -json ({len(GO_PASSING)} lines omitted, reported below)"], back


TOOL_OUTPUT = Path(__file__).resolve().parents[1] / "fixtures" / "tool_output"
# Real `go test -json ./...` runs (tests/fixtures/tool_output/README.md), each with the reasons go gives for
# its failures. Four packages: one failed by a subtest, one by a test that panics, one by its TestMain's
# exit with every test passing, one passing. And four packages of which one fails to build, which go
# tells in plain lines among the events.
GO_REAL_RUNS = {
    "four packages": ("go_test_json_four_packages.txt",
                      ["    cart_test.go:18: Total([10 -2]) = 8, want 9",
                       "    panic: runtime error: index out of range [3] with length 1 [recovered]",
                       "    inventory: fixture database was not cleaned up"]),
    "a package that fails to build": ("go_test_json_build_failed.txt",
                                      ["    b_test.go:7: Sub(3, 1) = 4, want 2",
                                       "    panic: runtime error: index out of range [3] with length 0 [recovered]",
                                       "d/d_test.go:6:18: undefined: undefinedThing",
                                       "    FAIL\texample.com/m/d [build failed]"]),
}


def gos_own_counts(lines):
    """What go says, read apart from the plugin: each package's own result (its event with no Test, or
    its verdict printed as a plain line where it could not run, "FAIL\tpkg [build failed]"), and each
    test's last result."""
    packages, tests = {}, {}
    for line in lines:
        if not line.startswith("{"):
            if line.startswith("FAIL\t") and line.endswith("]"):
                packages[line.split("\t")[1].split(" ")[0]] = "fail"
            continue
        event = json.loads(line)
        if event["Action"] in ("pass", "fail", "skip"):
            if "Test" in event:
                tests[event["Package"], event["Test"]] = event["Action"]
            else:
                packages[event["Package"]] = event["Action"]
    return packages, Counter(tests.values()), len(tests)


# Every number the report states is go's own: a package failed by its tests is a failed package, marked
# so like one failed by its TestMain; each failure's reason stands under it.
@pytest.mark.parametrize("place", PLACES)
@pytest.mark.parametrize("run", GO_REAL_RUNS)
def test_a_real_go_test_run_states_gos_own_numbers(run, place):
    fixture, reasons = GO_REAL_RUNS[run]
    lines = (TOOL_OUTPUT / fixture).read_text(encoding="utf-8").splitlines()
    packages, results, tests = gos_own_counts(lines)
    failed = [name for name, result in packages.items() if result == "fail"]
    back = restored(placed(lines, place, "go test -json ./...")).split("\n")
    assert (f"SUMMARY: {len(packages)} packages ({len(failed)} failed), {tests} tests, {results['pass']} passed, "
            f"{results['fail']} failed, {results['skip']} skipped in this block") in back
    for name, result in packages.items():
        [line] = [line for line in back if line.startswith(f"PKG: {name} | ")]
        assert line.startswith(f"PKG: {name} | FAIL | ") == (result == "fail"), line
    for reason in reasons:
        assert reason in back


def traefik(i, status):
    """Traefik 3's JSON access log record (its default fields, abridged): level info whatever the status."""
    return {"ClientHost": "10.0.0.7", "DownstreamStatus": status, "Duration": 30001234567 if status >= 500 else 2345678,
            "OriginStatus": 0 if status == 502 else status, "RequestMethod": "GET", "RequestPath": f"/api/{i}",
            "RouterName": "api@docker", "level": "info", "msg": "", "time": f"2024-09-15T10:15:{i:02d}Z"}


def envoy(i, status):
    """Envoy's or Istio's JSON access log record (the usual command operators)."""
    return {"start_time": f"2024-09-15T10:15:{i:02d}.123Z", "method": "GET", "path": f"/reviews/{i}",
            "response_code": status, "response_flags": "UF" if status >= 500 else "-", "duration": 12,
            "upstream_host": "10.0.0.9:9080", "authority": "reviews:9080"}


def otel(i, status):
    """An OpenTelemetry log record in JSON, its HTTP attributes named by the semantic conventions 1.26."""
    return {"timestamp": f"2024-09-15T10:15:{i:02d}.123456Z", "severity_text": "INFO", "body": f"GET /api/orders/{i}",
            "attributes": {"http.request.method": "GET", "http.response.status_code": status},
            "resource": {"service.name": "checkout"}, "trace_id": f"{i:032x}"}


def lambda_report(i, status):
    """Lambda's JSON log format: an invocation's platform report, a timeout's status its own word."""
    return {"time": f"2024-09-15T10:15:{i:02d}.041Z", "type": "platform.report",
            "record": {"requestId": f"8f5c{i:04x}", "metrics": {"durationMs": 30000.0 if status == 504 else 41.7},
                       "status": "timeout" if status == 504 else "success"}}


# Thirty records, three failing past the first five and before the last five (the issue's example).
FAILING_AT = (8, 15, 22)
JSON_LOGS = {"traefik 3": (traefik, 502), "traefik 3 gateway timeout": (traefik, 504), "envoy/istio": (envoy, 503),
             "opentelemetry": (otel, 500), "lambda": (lambda_report, 504)}


@pytest.mark.parametrize("place", REPORTED_PLACES)
@pytest.mark.parametrize("log", JSON_LOGS)
def test_every_failing_json_record_stays_as_written(log, place):
    record, failure = JSON_LOGS[log]
    lines = [compact(record(i, failure if i in FAILING_AT else 200)) for i in range(1, 31)]
    text = placed(lines, place, "kubectl logs deploy/api")
    back = restored(text)
    for i in FAILING_AT:
        assert "\n" + lines[i - 1] + "\n" in back
    assert uncounted(text) == []


def test_the_issues_traefik_example_keeps_every_502():
    lines = [json.dumps({"DownstreamStatus": 502 if i in FAILING_AT else 200, "RequestPath": f"/api/{i}",
                         "level": "info", "msg": "", "time": f"2024-09-15T10:15:{i:02d}Z"}) for i in range(1, 31)]
    assert restored("\n".join(lines) + "\n").count("502") == 3


def test_traefiks_text_access_line_keeps_its_duration_so_a_slow_gateway_timeout_shows():
    lines = [f'10.0.0.{i % 4 + 2} - - [15/Sep/2024:10:15:{i:02d} +0000] '
             f'"GET /api/{"slow" if i == 8 else "ok"} HTTP/1.1" '
             f'{504 if i == 8 else 200} 21 "-" "curl/8.4.0" {i} "api@docker" "http://172.18.0.5:8080" '
             f'{"30001" if i == 8 else 3 + i}ms' for i in range(1, 21)]
    back = restored("\n".join(lines) + "\n").split("\n")
    assert "!$W|SLOW|GET /api/slow|status=504|ms=30001|ip=10.0.0.2|ua=curl/8.4.0" in back


def test_aws_logs_tail_keeps_a_lambda_error_lines_time_and_stream():
    stream = "2024/09/15/[$LATEST]0123456789abcdef0123456789abcdef"
    payload = {"timestamp": "2024-09-15T10:15:08.456Z", "level": "ERROR", "requestId": "8f5c",
               "message": "payment declined"}
    error = f"2024-09-15T10:15:08.456000+00:00 {stream} " + compact(payload)
    text = "\n".join(["$ aws logs tail /aws/lambda/checkout --since 1h",
                      f"2024-09-15T10:15:08.123000+00:00 {stream} START RequestId: 8f5c Version: $LATEST", error,
                      f"2024-09-15T10:15:08.789000+00:00 {stream} END RequestId: 8f5c"]) + "\n"
    assert error in restored(text).split("\n")
