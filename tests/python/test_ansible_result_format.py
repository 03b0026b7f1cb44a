"""ansible's results written over lines, as real runs of ansible-core 2.21 print them with `-v`: a loop
whose second item fails, in the default result format and in the YAML one
(`ANSIBLE_CALLBACK_RESULT_FORMAT=yaml`), whose header (`changed: [localhost] => (item=1) =>`) stands
over its values indented below it. A result comes back as ansible wrote it, its header over its body at
the body's indentation, or is told by its task's summary line with its lines counted; a failing one
always stands."""
import re
from pathlib import Path

import pytest

from colour_twins import shown
from tool_runs import PLACES, RUNNER_STAMP, placed, uncounted
from yaml_loading import restored

TOOL_OUTPUT = Path(__file__).resolve().parents[1] / "fixtures" / "tool_output"
COMMAND = "ansible-playbook -i localhost, -v site.yml"
RESULT_HEADER = re.compile(r"^(ok|changed|failed|unreachable|skipping): \[")
FAILING_ITEM = "failed: [localhost] (item=cache) =>"

RUNS = ["ansible_loop_yaml_v.txt", "ansible_loop_yaml_v_color.txt", "ansible_loop_default_v.txt"]


def shapes(name):
    """The run as printed, and as an excerpt that lost its blank lines (a log that drops them)."""
    lines = (TOOL_OUTPUT / name).read_text(encoding="utf-8").rstrip("\n").split("\n")
    return {"as printed": lines, "blank lines dropped": [line for line in lines if shown(line).strip()]}


def results(lines):
    """Each result of the run: its header and the lines indented under it, as a terminal shows them."""
    found, body = [], None
    for line in (shown(line).rstrip() for line in lines):
        if RESULT_HEADER.match(line):
            body = []
            found.append((line, body))
        elif body is not None and line.startswith(" "):
            body.append(line)
        elif line:
            body = None
    return found


def where(lines, wanted):
    return [at for at in range(len(lines) - len(wanted) + 1) if lines[at:at + len(wanted)] == wanted]


@pytest.mark.parametrize("place", PLACES)
@pytest.mark.parametrize("shape", ["as printed", "blank lines dropped"])
@pytest.mark.parametrize("name", RUNS)
def test_a_result_stands_with_its_header_over_its_body_or_is_counted(name, shape, place):
    lines = shapes(name)[shape]
    text = placed(lines, place, COMMAND)
    back = [shown(line).rstrip() for line in RUNNER_STAMP.sub("", restored(text)).split("\n")]
    assert uncounted(text) == []
    for header, body in results(lines):
        # A body's line never stands alone at the margin, cut from its header.
        for line in body:
            assert line.strip() not in back, line
        # A header that comes back stands over its whole body as written.
        for at in (at for at, line in enumerate(back) if line == header):
            assert back[at + 1:at + 1 + len(body)] == body, header
    # The failing item stands, with what ansible said of it.
    failing = [(header, body) for header, body in results(lines) if header.startswith(FAILING_ITEM)]
    assert failing and all(where(back, [header] + body) for header, body in failing)
