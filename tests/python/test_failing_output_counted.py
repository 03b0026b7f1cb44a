"""A failing run through the module: every line comes back or is counted, exactly, and pulumi's
diagnostics come back whole (one and several failing resources, multi-error causes and their
continuations, alone and inside a GitHub Actions step); pytest's warnings summary at 1, 2, 5 and 10
warnings, with and without a prompt line before the run."""
import re
from collections import Counter

import pytest

from tool_runs import in_github_step
from yaml_loading import restored

NOTE = re.compile(r"^\((\d+) [^()]+ lines suppressed\)$")
# The time stamp a CI runner opens each line with: the README's named change, taken off.
RUNNER_STAMP = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d+Z ")
# pytest's rules of '=' and '_' around a name: a compact form keeps the name between shorter ones.
RULE = re.compile(r"[_=]{2,}")


def norm(line):
    return " ".join(RULE.sub(" ", RUNNER_STAMP.sub("", line)).split())


def missing_and_counted(text, back):
    """The input lines that do not come back whole, and what the notes count."""
    counted = sum(int(note.group(1)) for line in back.split("\n") if (note := NOTE.match(line)))
    read = Counter(norm(line) for line in text.split("\n") if norm(line))
    written = Counter(norm(line) for line in back.split("\n") if norm(line) and not NOTE.match(line))
    return sum((read - written).values()), counted


ONE_FAILING = ["Diagnostics:", "  aws:ec2:Instance (web):", "    error: 1 error occurred:",
               "    \t* creating EC2 Instance: InvalidAMIID.Malformed", "", "  pulumi:pulumi:Stack (infra-dev):",
               "    error: update failed"]
SEVERAL_FAILING = ["Diagnostics:", "  aws:ec2:Instance (web):", "    error: 2 errors occurred:",
                   '    \t* creating EC2 Instance: InvalidAMIID.Malformed: Invalid id: "ami-12345"',
                   "    \tstatus code: 400, request id: 5f1c2d3e-1111-2222-3333-444455556666",
                   "    \t* waiting for EC2 Instance tags: timeout while waiting for state to become 'success'", "",
                   "  aws:s3:Bucket (logs):", "    error: 1 error occurred:",
                   "    \t* creating S3 Bucket (logs-prod): BucketAlreadyExists",
                   "    \tstatus code: 409, request id: 9a8b7c6d, host id: Zm9vYmFy", "",
                   "  pulumi:pulumi:Stack (infra-dev):",
                   "    error: Running program '/home/runner/work/infra' failed with an unhandled exception:",
                   "    TypeError: Cannot read properties of undefined (reading 'id')",
                   "        at Object.<anonymous> (/home/runner/work/infra/index.ts:12:30)"]
UPDATE_TABLE = ["Updating (dev)", "", "View in Browser (Ctrl+O): https://app.pulumi.com/acme/infra/dev/updates/12", "",
                "     Type                 Name       Status                  Info",
                " +   pulumi:pulumi:Stack  infra-dev  **failed**              1 error",
                " +   \u251c\u2500 aws:s3:Bucket     logs       **creating failed**     1 error",
                " +   \u2514\u2500 aws:ec2:Instance  web        **creating failed**     2 errors", ""]
RESOURCES_AND_DURATION = ["", "Resources:", "    + 1 created", "    3 unchanged", "", "Duration: 14s"]
PULUMI = {
    "one failing resource": ONE_FAILING,
    "several failing resources": SEVERAL_FAILING,
    "a whole update": UPDATE_TABLE + SEVERAL_FAILING + RESOURCES_AND_DURATION,
    "a whole update without blank lines": [line for line in UPDATE_TABLE + ONE_FAILING + RESOURCES_AND_DURATION if line],
}
PLACES = {"alone": lambda lines: lines,
          "in a GitHub Actions step": lambda lines: in_github_step(lines, "pulumi up --yes --stack dev")}


def diagnostics(lines):
    """The lines of the Diagnostics section: its heading and every line indented under it."""
    start = next(at for at, line in enumerate(lines) if norm(line) == "Diagnostics:")
    end = next((at for at in range(start + 1, len(lines)) if lines[at] and not lines[at][0].isspace()), len(lines))
    return [line.strip() for line in lines[start:end] if line.strip()]


@pytest.mark.parametrize("place", PLACES)
@pytest.mark.parametrize("output", PULUMI)
def test_pulumi_diagnostics_come_back_and_every_other_line_is_counted(output, place):
    text = "\n".join(PLACES[place](PULUMI[output])) + "\n"
    back = restored(text)
    kept = {line.strip() for line in back.split("\n")}
    assert [line for line in diagnostics(PULUMI[output]) if line not in kept] == [], back
    missing, counted = missing_and_counted(text, back)
    assert missing == counted, back


def pytest_run(warnings, prompt):
    lines = ["$ pytest -q"] if prompt else []
    lines += ["....F" + " " * 70 + "[100%]", "=" * 30 + " FAILURES " + "=" * 30, "_" * 30 + " test_e " + "_" * 30, "",
              "    def test_e():", ">       assert 1 == 2", "E       assert 1 == 2", "",
              "tests/test_a.py:9: AssertionError", "=" * 25 + " warnings summary " + "=" * 25]
    for j in range(warnings):
        lines += [f"tests/test_a.py::test_{j}", f"  /home/ci/proj/tests/test_a.py:{j + 3}: DeprecationWarning: old api {j}",
                  f'    warnings.warn("old api {j}", DeprecationWarning)', ""]
    lines += ["-- Docs: https://docs.pytest.org/en/stable/how-to/capture-warnings.html",
              "=" * 20 + " short test summary info " + "=" * 20, "FAILED tests/test_a.py::test_e - assert 1 == 2",
              f"{'=' * 20} 1 failed, 4 passed, {warnings} warning{'s' if warnings > 1 else ''} in 0.12s {'=' * 20}"]
    return "\n".join(lines) + "\n"


@pytest.mark.parametrize("prompt", [False, True], ids=["alone", "after a prompt"])
@pytest.mark.parametrize("warnings", [1, 2, 5, 10])
def test_pytest_counts_exactly_the_lines_it_leaves_out(warnings, prompt):
    text = pytest_run(warnings, prompt)
    back = restored(text)
    missing, counted = missing_and_counted(text, back)
    assert missing == counted, back
