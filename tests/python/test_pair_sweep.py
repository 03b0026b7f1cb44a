"""The pair sweep (bench/pair_sweep.py) as a test: a tool's output followed by another's, straight on,
after the second's command line (`$ cmd`, `+ cmd`) or inside one CI step, gives back every line of
each that it gives back alone, in order, the first's before the second's: none is counted into
another's block, nor counted by its own reader where it kept it alone.

Every pair of the outputs bench holds (shapes and small real samples: tens of thousands of texts) is
the lens's; the test sweeps a fixed cover that the driver reads in one batch: each output stands
first once and second once in every join, its second far from it in the list."""
import sys
from collections import Counter
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bench"))
import pair_sweep  # noqa: E402
import tool_outputs  # noqa: E402
from tool_outputs import JOINS  # noqa: E402
from tool_runs import ANY, awaited, slice_driver  # noqa: E402

# (first, second, join) cases whose fault lies in a reader mended on another branch, or in one nobody
# mends yet (its reader named): the lead empties this at merge.
AWAITING_MENDS = {
    ("shape webpack5_failing", "shape webpack5_warnings", "straight"):
        "nodejs and smart_path fold the next build's asset lines into the first's stats (unowned)",
    ("real fossil/diff.txt", "shape vite_dev", "CI step"):
        "text_slicer: a paragraph that holds a diff hunk holds no blank line open, so a runner's step is parted "
        "where a diff's blank line stands (unowned)",
}


@pytest.fixture(scope="module")
def driver():
    return slice_driver()


@pytest.fixture(scope="module")
def outputs():
    return tool_outputs.outputs()


def test_the_cover_puts_every_output_first_and_second_in_every_join(outputs):
    pairs = pair_sweep.cover(outputs)
    for side in (0, 1):
        placed = Counter((pair[side], pair[2]) for pair in pairs)
        assert set(placed) == {(output, join) for output in outputs for join in tool_outputs.JOINS}
    assert all(first != second for first, second, _ in pairs)


def test_the_second_outputs_lines_come_back_after_the_first(driver, outputs):
    results, _ = pair_sweep.sweep(driver, pair_sweep.cover(outputs), driver)
    lost = {key: lines for key, lines in pair_sweep.lost_lines(results).items() if not awaited(key, AWAITING_MENDS)}
    assert lost == {}


# Pairs outside the cover whose first tool's reader once took the second's lines (counted them into its
# block, moved them or dropped them), each in the joins it took them in: the reader ends where its
# tool's output does.
READER_ENDS = {
    "one ansible run after another": ("shape ansible_core", "shape ansible_excerpt", JOINS),
    "a real ansible run, then another": ("real ansible/playbook_failure.txt", "shape ansible_excerpt", JOINS),
    "a playbook run straight after a go test": ("shape go", "shape ansible_excerpt", ("straight",)),
    "node's test runner after a pytest collection error": ("shape pytest_collection_error",
                                                           "real node/test_failures.txt", JOINS),
    "go test after go test -json": ("real go/test_json.txt", "real go/test_race.txt", JOINS),
    "a Python exception group after a bazel build": ("shape bazel", "shape python313_exception_group", JOINS),
}


def test_a_readers_block_ends_where_its_tools_output_ends(driver, outputs):
    named = {output.name: output for output in outputs}
    pairs = [(named[first], named[second], join) for first, second, joins in READER_ENDS.values() for join in joins]
    results, _ = pair_sweep.sweep(driver, pairs, driver)
    assert pair_sweep.lost_lines(results) == {}
