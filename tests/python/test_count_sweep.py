"""The count sweep's goal (bench/count_sweep.py) as a test: over every shape of bench/ (two texts in each
place) and every real sample, alone, after its command and inside a GitHub Actions step, every number
a compact form states is what the sweep's own reader of the tool's output counts in the input, or the
total the tool wrote itself; every form met has a reader, no line of a form states a count the sweep
does not know, and each form the sweep reads is met. Inside a passing and a failing step of each runner
(one text per shape), a CI summary names the runner and counts each step's lines, errors and warnings as
the sweep's reader does."""
import sys
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bench"))
import count_sweep  # noqa: E402

SEEDS = (0, 1)
# Faults in other helpers' areas, mended on their branches: (form, shape) -> what is wrong. Emptied as
# those branches merge.
AWAITING_MENDS = {
}


@pytest.fixture(scope="module")
def tallied():
    return count_sweep.tally(count_sweep.texts(SEEDS))


def test_every_number_a_form_states_is_the_count_of_its_input(tallied):
    rows, _ = tallied
    wrong = {(form, mismatch[0]): mismatch for form, row in rows.items() for mismatch in row["mismatches"]
             if (form, mismatch[0]) not in AWAITING_MENDS}
    assert wrong == {}


def test_every_form_met_has_a_reader_for_every_number_it_states(tallied):
    rows, unknown = tallied
    assert {form: row["unread"][:3] for form, row in rows.items() if row["unread"]} == {}
    assert unknown == {}


def test_the_sweep_meets_the_forms_of_the_tools_it_reads(tallied):
    rows, _ = tallied
    read = {form.name for form in count_sweep.FORMS if form.truth or form.lines_of_kind}
    assert read - set(rows) == set()


@pytest.fixture(scope="module")
def in_runners():
    return count_sweep.tally(count_sweep.texts(SEEDS[:1], count_sweep.RUNNER_PLACES), count_sweep.CI_FORMS)


def test_inside_each_runners_steps_a_summary_names_the_runner_and_counts_the_lines_that_report(in_runners):
    rows, _ = in_runners
    assert {form: row["mismatches"][:5] for form, row in rows.items() if row["mismatches"]} == {}
    assert {form: row["unread"][:3] for form, row in rows.items() if row["unread"]} == {}
    assert set(rows) == {form.name for form in count_sweep.CI_FORMS}
