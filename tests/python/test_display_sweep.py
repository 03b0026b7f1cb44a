"""The display sweep (bench/display_sweep.py) as a test: a tool reads alike in each display it has
(pulumi's table and CI's progress rows, ansible's callbacks and result formats, terraform, cargo and
pytest with and without colour): in each, every kept line stands under its heading, and a line every display prints
that one keeps as written the others keep so too; alone, after the command line and in a CI step."""
import sys
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bench"))
import display_sweep  # noqa: E402
import display_twins  # noqa: E402
from tool_outputs import shown_lines  # noqa: E402
from tool_runs import ANY, awaited, slice_driver  # noqa: E402

# (run, display, place, line) cases whose fault lies in a reader mended on another branch: the lead
# empties this at merge; a part may be tool_runs.ANY.
AWAITING_MENDS = {
}


@pytest.fixture(scope="module")
def driver():
    return slice_driver()


@pytest.fixture(scope="module")
def runs():
    return list(display_twins.twins())


# What each tool's displays of one run print alike: the lines the sweep compares across them.
@pytest.mark.parametrize("run, shared", [
    ("pulumi up #2", ["Outputs:", "dbPassword: [secret]", "}", "Duration: 7s"]),
    ("ansible 2.14 loop", ["TASK [Loop with per-item failures] *********************************************",
                           "changed: [localhost] => (item=1)", "...ignoring"]),
    ("terraform_ci_plan in colour", ["Terraform will perform the following actions:"]),
])
def test_the_displays_of_a_run_print_its_lines_alike(runs, run, shared):
    displays = dict(runs)[run]
    assert len(displays) >= 2
    for output in displays.values():
        assert set(shared) <= {line.strip() for line in shown_lines(output.text)}


@pytest.mark.parametrize("kept, lost", [
    ({"table": {"a", "b"}, "rows": {"a", "b"}}, {"table": [], "rows": []}),
    ({"table": {"a", "b"}, "rows": {"a"}}, {"table": [], "rows": ["b"]}),
    ({"table": {"a", "c"}, "rows": {"a"}}, {"table": [], "rows": []}),
])
def test_a_line_kept_in_one_display_and_not_in_another_is_lost(kept, lost):
    printed = {"table": {"a", "b", "c"}, "rows": {"a", "b"}}
    assert display_sweep.unlike(kept, printed) == lost


def test_a_tool_reads_alike_in_each_display(driver, runs):
    lost = display_sweep.lost_keys(display_sweep.sweep(driver, runs))
    assert {key: what for key, what in lost.items() if not awaited(key, AWAITING_MENDS)} == {}
