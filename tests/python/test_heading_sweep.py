"""The heading sweep (bench/heading_sweep.py) as a test: every line a restore keeps as written stands
under its heading (the input's nearest line above it at lower indentation), as written or in a
compact form naming it, with no other heading between; every output bench holds (its shapes and
small real samples) alone, after its command line and inside a CI step, the driver reading all in
one batch."""
import sys
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bench"))
import heading_sweep  # noqa: E402
import tool_outputs  # noqa: E402
from tool_runs import ANY, awaited, slice_driver  # noqa: E402

# (output, place, kept line) cases whose fault lies in a reader mended on another branch, or in one
# nobody mends yet (its reader named): the lead empties this at merge; a part may be tool_runs.ANY.
AWAITING_MENDS = {
    ("shape ansible_core_loop_yaml_results", ANY, ANY):
        "a failing item's kept values match a folded item's alike values after it: the sweep pairs them with that item (sweep)",
}


@pytest.fixture(scope="module")
def driver():
    return slice_driver()


@pytest.mark.parametrize("lines, heads", [
    (["a", "  b", "  c", "    d", "e"], [None, 0, 0, 2, None]),
    (["\tat x", "Caused by: y", "\tat z", "\t... 2 more"], [None, None, 1, 1]),
    (["  a", "b", "    c", "  d"], [None, None, 1, 1]),
])
def test_a_lines_heading_is_the_nearest_line_above_it_at_lower_indentation(lines, heads):
    assert heading_sweep.headings(lines) == heads


TRACE = "Exception: batch failed\n\tSuppressed: E: job failed\n\t\tat App.run(App.java:21)\n\tCaused by: IOException: disk full\n\t\tat App.write(App.java:10)\n"


# A restore and the headings it loses: a kept line under a note where its heading stood, under
# another heading, or over its heading moved below it; a heading written in a compact form naming it
# is kept.
@pytest.mark.parametrize("restored, lost", [
    (TRACE, []),
    ("Exception: batch failed\n(2 other lines suppressed)\n\tCaused by: IOException: disk full\n\t\tat App.write(App.java:10)\n", []),
    ("Exception: batch failed\n(3 other lines suppressed)\n\t\tat App.write(App.java:10)\n",
     [("\tCaused by: IOException: disk full", "\t\tat App.write(App.java:10)")]),
    ("Exception: batch failed\n\tSuppressed: E: job failed\n\t\tat App.write(App.java:10)\n(2 other lines suppressed)\n",
     [("\tCaused by: IOException: disk full", "\t\tat App.write(App.java:10)")]),
    ("Exception: batch failed\n\t\tat App.run(App.java:21)\n\tSuppressed: E: job failed\n(2 other lines suppressed)\n",
     [("\tSuppressed: E: job failed", "\t\tat App.run(App.java:21)")]),
    ("Exception: batch failed\n\tSUPPRESSED| E job failed\n\t\tat App.run(App.java:21)\n(2 other lines suppressed)\n", []),
])
def test_a_kept_line_stands_under_its_heading_or_is_lost(restored, lost):
    assert heading_sweep.lost_headings(TRACE, {"restored": restored}) == lost


def test_every_kept_line_of_an_output_stands_under_its_heading(driver):
    lost = heading_sweep.lost_keys(heading_sweep.sweep(driver, tool_outputs.outputs()))
    assert {key: heading for key, heading in lost.items() if not awaited(key, AWAITING_MENDS)} == {}
