"""The planted sweep (bench/planted_sweep.py) as a test: a plugin's trigger or summary line (gathered
from the plugin's own sources: `Plan: …`, `[INFO] BUILD SUCCESS`, `PLAY RECAP`, a pytest rule,
`##[group]Run …`) standing inside another tool's output gives back every line of that output that
comes back alone, before the planted line as well as after it: counted into another reader's block
or by its own, a line not back is lost.

The lens plants each line alone at each of three places (after the first line, in the middle,
before the last) of every output bench holds: some hundred thousand texts. The test plants every line
inside every shape once, a line at each of a text's places and, in a longer shape, at a quarter and
three quarters into it (some four thousand texts), the driver reading all in one batch. A text that
loses lines is planted again, a line at a time, to tell which line does it."""
import sys
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bench"))
import planted_sweep  # noqa: E402
import tool_outputs  # noqa: E402
from tool_outputs import driven, last_claim  # noqa: E402
from tool_runs import ANY, awaited, slice_driver  # noqa: E402

# (host output, planted line) cases whose fault lies in a reader mended on another branch, or in one
# nobody mends yet (its reader named): the lead empties this at merge; a part of a key may be
# tool_runs.ANY, for every host or line.
AWAITING_MENDS = {
    **{(host, "> Task :app:jar"): "the slicer's Gradle run, opened by one task line, goes on over pytest's sections past "
       "their blank lines (unowned)" for host in ("shape pytest_xdist_verbose", "shape pytest_verbose_ids")},
    ("shape junit_pytest_subtests", ANY): "the JUnit summary, a failure's text cut at its message's length, is shorter than a report "
        "grown by any longer text in a failure (a traceback line of its own too), which alone comes back as written (unowned)",
    **{(host, ANY): "terraform writes a plan's counts and headings in its compact form where a foreign line joins "
                    "the one-line slices that come back as written alone (unowned)"
       for host in ("shape terraform", "shape terraform_ci_plan", "shape terraform_ci_apply")},
    **{("shape git_diff", line): "git_diff counts a hunk's context line after a foreign line (unowned)"
       for line in ("  = note: `#[warn(unused_imports)]` (part of `#[warn(unused)]`) on by default", "  symbol:   method totl()",
                    "        total += item.flush();")},
    ("shape webpack", "main.js  1.2 MiB    main  [emitted]  main"):
        "webpack_vite folds webpack 4's asset table once a row like its own makes it three lines long (unowned)",
    ("shape webpack5_excerpt", "  VITE v5.0.12  ready in 320 ms"):
        "a vite banner makes webpack_vite fold webpack 5's module rows and groups, which nodejs keeps alone (unowned)",
}


@pytest.fixture(scope="module")
def driver():
    return slice_driver()


@pytest.fixture(scope="module")
def gathered(driver):
    outputs = tool_outputs.outputs()
    hosts = [output for output in outputs if output.name.startswith("shape ")]
    kinds = dict(zip(hosts, map(last_claim, driven(driver, [host.text for host in hosts]))))
    return planted_sweep.planted_lines(driver, outputs), hosts, kinds


# A plugin's keyword and the line of its tool that it finds to plant: the list follows the code.
@pytest.mark.parametrize("plugin, opening", [
    ("terraform", "Plan: "),
    ("maven", "[INFO] BUILD SUCCESS"),
    ("ansible", "PLAY RECAP"),
    ("pytest", "============================= test session starts"),
    ("ci_log", "##[group]Run "),
    ("android_gradle", "> Task :"),
    ("pulumi", "Previewing update ("),
])
def test_the_planted_lines_are_the_plugins_own_trigger_lines(gathered, plugin, opening):
    lines, _, _ = gathered
    assert any(plant.plugin == plugin and plant.line.startswith(opening) for plant in lines), \
        [plant.line for plant in lines if plant.plugin == plugin]


def test_the_cover_plants_every_line_in_every_host_of_another_kind(gathered):
    lines, hosts, kinds = gathered
    planted = {(host, plant) for host, plants in planted_sweep.cover(hosts, lines, kinds) for _, plant in plants}
    assert planted == {(host, plant) for host in hosts for plant in lines if plant.plugin != kinds[host]}


def test_no_line_of_the_host_goes_uncounted_around_a_planted_line(driver, gathered):
    lines, hosts, kinds = gathered
    results = planted_sweep.sweep(driver, planted_sweep.cover(hosts, lines, kinds))
    losing = planted_sweep.losing_plants(driver, results)
    assert {key: lost for key, lost in losing.items() if not awaited(key, AWAITING_MENDS)} == {}
