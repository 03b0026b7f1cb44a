"""ansible's results written over lines, as real runs of ansible-core 2.21 print them with `-v`: a loop
whose second item fails, in the default result format and in the YAML one
(`ANSIBLE_CALLBACK_RESULT_FORMAT=yaml`), whose header (`changed: [localhost] => (item=1) =>`) stands
over its values indented below it. A result comes back as ansible wrote it, its header over its body at
the body's indentation, or is told by its task's summary line with its lines counted; a failing one
always stands.

Real runs of ansible-core 2.14 over a loop of four items of which two fail, in each display a CI run
may print: the default callback, the community YAML callback
(`ANSIBLE_STDOUT_CALLBACK=community.general.yaml`, whose header says part of the result:
`failed: [localhost] (item=3) => changed=true`) and the YAML result format. Each reads alike: every
header over its body, the same results told and counted."""
import re
from pathlib import Path

import pytest

from colour_twins import shown
from tool_runs import PLACES, RUNNER_STAMP, placed, uncounted
from yaml_loading import restored

FIXTURES = Path(__file__).resolve().parents[1] / "fixtures"
RESULT_HEADER = re.compile(r"^(ok|changed|failed|fatal|unreachable|skipping): \[")
FAILING = ("failed: [", "fatal: [")
# The displays of one real run of a loop with two failing items.
DISPLAYS = ["real/ansible/loop_failures_default.txt", "real/ansible/loop_failures_yaml_callback.txt",
            "real/ansible/loop_failures_result_format_yaml.txt"]
# Each run and the command that printed it.
RUNS = {**{f"tool_output/{name}": "ansible-playbook -i localhost, -v site.yml"
           for name in ["ansible_loop_yaml_v.txt", "ansible_loop_yaml_v_color.txt", "ansible_loop_default_v.txt"]},
        **{name: "ansible-playbook -i localhost, site.yml" for name in DISPLAYS}}


def shapes(name):
    """The run as printed, and as an excerpt that lost its blank lines (a log that drops them)."""
    lines = (FIXTURES / name).read_text(encoding="utf-8").rstrip("\n").split("\n")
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


def heading(lines, at):
    """The nearest line above `lines[at]` indented less than it: the line it stands under."""
    indent = len(lines[at]) - len(lines[at].lstrip())
    return next((line for line in reversed(lines[:at]) if line.strip() and len(line) - len(line.lstrip()) < indent),
                None)


def restored_lines(lines, place, command):
    text = placed(lines, place, command)
    return text, [shown(line).rstrip() for line in RUNNER_STAMP.sub("", restored(text)).split("\n")]


@pytest.mark.parametrize("place", PLACES)
@pytest.mark.parametrize("shape", ["as printed", "blank lines dropped"])
@pytest.mark.parametrize("name", RUNS)
def test_a_result_stands_with_its_header_over_its_body_or_is_counted(name, shape, place):
    lines = shapes(name)[shape]
    text, back = restored_lines(lines, place, RUNS[name])
    assert uncounted(text) == []
    found = results(lines)
    body_lines = {line for _, body in found for line in body}
    for header, body in found:
        # A body's line never stands alone at the margin, cut from its header.
        for line in body:
            assert line.strip() not in back, line
        # A header that comes back stands over its whole body as written.
        for at in (at for at, line in enumerate(back) if line == header):
            assert back[at + 1:at + 1 + len(body)] == body, header
    # A body's line that comes back stands under a result's header, never under the task's heading.
    for at in (at for at, line in enumerate(back) if line in body_lines):
        assert RESULT_HEADER.match(heading(back, at) or ""), back[at]
    # Each failing result stands, with what ansible said of it.
    failing = [(header, body) for header, body in found if header.startswith(FAILING)]
    assert failing and all(where(back, [header] + body) for header, body in failing)


def told(back):
    """What a restore tells of each task's results: the results that stand as written, by status and
    label, and the summary's lines (a task's statuses, its details aside, and the recap)."""
    standing = sorted(re.sub(r" =>.*", "", line) for line in back if RESULT_HEADER.match(line))
    summary = [re.sub(r" detail:.*", "", line) for line in back
               if line.startswith("RECAP:") or (line.startswith("TASK [") and not line.endswith("*"))]
    return standing, summary


@pytest.mark.parametrize("place", ["alone", "after its command", "in a GitHub Actions step"])
def test_each_display_tells_the_same_results_and_counts(place):
    """A display tells a result alike: the failing items stand in each, and what one display sums
    up in its task's line another does not keep as written beside it; the counts are the tool's."""
    told_by = {name: told(restored_lines(shapes(name)["as printed"], place, RUNS[name])[1]) for name in DISPLAYS}
    (default_standing, default_summary), *yaml_displays = told_by.values()
    for standing, summary in yaml_displays:
        assert (standing, summary) == tuple(yaml_displays[0]), told_by
        assert set(standing) <= set(default_standing)
    assert {"failed: [localhost] (item=3)", "failed: [localhost] (item=4)"} <= set(yaml_displays[0][0])


RECAP_LINE = "{:27}: ok=2    changed=1    unreachable=0    failed={}    skipped=0    rescued=0    ignored=0"
HOSTS = [f"web{n}" for n in range(1, 7)]


def run(*tasks, failing=None):
    """A play over six hosts: per task its header and each host's result, a task of `failing`
    failing on its last host with the lines ansible prints over the failure."""
    lines = ["PLAY [Configure web] ***"]
    for task in tasks:
        lines += [f"TASK [{task}] ***"] + [f"ok: [{host}]" for host in HOSTS[:-1]]
        if task == failing:
            lines += ["[ERROR]: Task failed: Module failed: non-zero return code", "Origin: /srv/site.yml:14:7",
                      f'fatal: [{HOSTS[-1]}]: FAILED! => {{"changed": true, "msg": "non-zero return code", "rc": 3}}']
        else:
            lines.append(f"changed: [{HOSTS[-1]}]")
    return lines + ["PLAY RECAP ***"] + [RECAP_LINE.format(host, int(failing is not None and host == HOSTS[-1]))
                                         for host in HOSTS]


def with_line(lines, after, line):
    at = lines.index(after) + 1
    return lines[:at] + [line] + lines[at:]


# A task's line stands where its results stood: above the lines that followed them (another tool's
# line, a failure, the next play), never below them.
@pytest.mark.parametrize("lines, in_order", [
    (with_line(run("Gathering Facts", "Deploy"), "changed: [web6]", "> Task :app:jar"),
     ["TASK [Gathering Facts] changed:web6 ok:web1,web2,web3,web4,web5", "> Task :app:jar", "TASK [Deploy]"]),
    (run("Gathering Facts", "Check service health", failing="Check service health"),
     ["TASK [Gathering Facts]", "TASK [Check service health] ***", "TASK [Check service health] ok:web1,web2,web3,web4,web5",
      "[ERROR]: Task failed: Module failed: non-zero return code", "fatal: [web6]"]),
    (with_line(run("Install", "Deploy"), "changed: [web6]", "PLAY [Configure db] ***"),
     ["TASK [Install]", "PLAY [Configure db] ***", "TASK [Deploy]"]),
])
def test_a_tasks_line_stands_where_its_results_stood(lines, in_order):
    back = restored("".join(line + "\n" for line in lines)).split("\n")
    found = [next((at for at, line in enumerate(back) if line.startswith(wanted)), None) for wanted in in_order]
    assert None not in found and found == sorted(found), back
