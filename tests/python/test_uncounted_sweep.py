"""The uncounted sweep's goal (bench/uncounted_sweep.py) as a test over the real samples and every
tool's output as it prints it (bench/infra_shapes.py, bench/tool_failures.py: current and older
versions, passing and failing, nested and multi-error diagnostics, excerpts, alone, after other lines
and inside a CI step): no line goes without coming back, being counted, or being stood for by a
README's named compact form (its words, one of the things it counts, or a document it sums up whole),
and each plugin the dispatcher can pick meets some of them."""
import sys
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bench"))
import uncounted_sweep  # noqa: E402

CASES = 5
# Registered without configuration, these never match; the cleaner's confidence sits on the
# dispatcher's threshold, which admits only what lies above it.
NEVER_PICKED = {"static_rule", "template_driven", "ansi_cleaner"}


@pytest.fixture(scope="module")
def driver():
    built = uncounted_sweep.built_driver()
    if built is None:
        pytest.skip("build/plain holds no slice reader: configure it with ZANTIBREL_BUILD_TESTS=ON")
    return built


@pytest.fixture(scope="module")
def tallied(driver):
    return uncounted_sweep.tally(driver, uncounted_sweep.inputs(["real", "infra", "tools"], CASES))


def test_no_line_goes_uncounted_outside_the_named_forms(tallied):
    totals, examples = tallied
    uncounted = {plugin: row["uncounted"] for plugin, row in totals.items() if row["uncounted"]}
    assert uncounted == {}, {plugin: examples[plugin][0] for plugin in uncounted}


def test_every_plugin_the_dispatcher_can_pick_meets_its_tools_output(driver, tallied):
    totals, _ = tallied
    assert set(uncounted_sweep.registered_plugins(driver)) - NEVER_PICKED - set(totals) == set()
