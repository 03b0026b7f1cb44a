"""The report elements sweep's goal (bench/report_elements_sweep.py) as a test: over every JUnit report of
bench/ (surefire, go-junit-report, gotestsum, jest-junit, pytest's shapes; two texts each) and of
tests/fixtures, alone, after its command and inside a failing GitHub Actions step, every element of the
report (each test case, result, property, captured output) comes back or is covered by a count that
names its kind."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bench"))
import report_elements_sweep  # noqa: E402
from tool_runs import slice_driver  # noqa: E402

SEEDS = (0, 1)


def test_every_element_of_a_report_comes_back_or_is_counted():
    totals, unsaid = report_elements_sweep.tally(slice_driver(), SEEDS)
    assert unsaid == []
    # The reports hold each kind of element the summary speaks for.
    assert {"testcase", "failure", "error", "skipped", "property", "captured output"} <= set(totals)
