"""terraform's output ends where terraform stops printing: the next command's output after a plan
or an apply, straight on, after its command line or inside a CI step, comes back readable and in
its order; a plan's counts alone make no line around them terraform's; a plan's changes come back
as written."""
import re
import sys
from pathlib import Path

import pytest

import zantibrel

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bench"))
from follower_sweep import FOLLOWERS, kept_in_order, lines_of  # noqa: E402
from tool_runs import in_github_step  # noqa: E402

SAMPLES = Path(__file__).resolve().parents[1] / "fixtures" / "terraform"
ANSI = re.compile(r"\x1b\[[0-9;]*m")

# As CI runs terraform (TF_IN_AUTOMATION set): a plan that ends with its counts, and a coloured
# apply whose provisioner fails, ending with the diagnostic's box.
RUNS = {
    "plan": ("terraform plan -no-color", "plan_in_automation.txt"),
    "apply": ("terraform apply -auto-approve", "apply_failure_in_automation.colour.txt"),
}
NEXT_OUTPUTS = {
    "a pod table": FOLLOWERS["pod table"],
    "an HTTP error": ("curl -si http://web.default.svc/healthz",
                      "HTTP/1.1 503 Service Unavailable\ncontent-type: text/plain\ncontent-length: 57\n"
                      "upstream connect error or disconnect/reset before headers\n"),
    "a Python trace": FOLLOWERS["python traceback"],
}


def placed(run_command, run_output, command, output, place):
    lines = [f"$ {run_command}"] + run_output.rstrip("\n").split("\n")
    if place == "after its command line":
        lines.append(f"$ {command}")
    lines += output.rstrip("\n").split("\n")
    if place == "inside a GitHub Actions step":
        lines = in_github_step(lines, "./deploy.sh")
    return "\n".join(lines) + "\n"


def restored_lines(text):
    return lines_of(ANSI.sub("", zantibrel.decompress(zantibrel.compress(text))))


@pytest.mark.parametrize("place", ["straight on", "after its command line", "inside a GitHub Actions step"])
@pytest.mark.parametrize("next_output", NEXT_OUTPUTS)
@pytest.mark.parametrize("run", RUNS)
def test_the_next_output_after_terraform_comes_back_in_its_order(run, next_output, place):
    run_command, sample = RUNS[run]
    command, output = NEXT_OUTPUTS[next_output]
    text = placed(run_command, (SAMPLES / sample).read_text(encoding="utf-8"), command, output, place)
    wanted = lines_of(output) if place != "after its command line" else [f"$ {command}"] + lines_of(output)
    restored = restored_lines(text)
    assert len(kept_in_order(wanted, restored)) == len(wanted), "\n".join(restored)


LOG = ["2026-12-18 10:00:00 INFO deploy started",
       "2026-12-18 10:00:05 ERROR schema rejected",
       "2026-12-18 10:00:05 WARN rolling back release 88",
       "2026-12-18 10:00:09 INFO rollback done in 4.1s"]
PLAN_COUNTS = "Plan: 2 to add, 0 to change, 0 to destroy."


@pytest.mark.parametrize("at", range(len(LOG) + 1))
def test_a_plans_counts_inside_an_application_log_leave_its_lines_as_written(at):
    text = "\n".join(LOG[:at] + [PLAN_COUNTS] + LOG[at:]) + "\n"
    assert restored_lines(text) == lines_of(text)


# A plan's changes, as terraform prints them under each resource's action: "+ ami = ...",
# "~ input = "a" -> "b"", "- name = ... -> null", nested values, heredocs, sensitive values.
CHANGE = re.compile(r"^\s+([+~-]|-/\+|\+/-)?\s*(\S+\s+=\s|\"|<<|EOT|[}\]])")


# Where a log keeps no blank lines, each resource's changes stand in one paragraph with its action
# and the plan's counts.
PLACES = {
    "alone": lambda output: output,
    "after its command line": lambda output: f"$ terraform plan\n{output}",
    "without its blank lines": lambda output: "".join(line for line in output.splitlines(True) if line.strip()),
}


@pytest.mark.parametrize("sample", ["plan_changes.txt", "plan_changes.colour.txt", "destroy.txt",
                                    "apply_interactive.txt"])
@pytest.mark.parametrize("place", PLACES)
def test_a_plans_changes_come_back_as_written(sample, place):
    output = (SAMPLES / sample).read_text(encoding="utf-8")
    changes = [line for line in lines_of(ANSI.sub("", output)) if CHANGE.match(line)]
    assert len(changes) > 5
    restored = restored_lines(PLACES[place](output))
    assert len(kept_in_order(changes, restored)) == len(changes), "\n".join(restored)


# A run's closing lines, then the next run in the same paragraph (a log that keeps no blank lines):
# the next run opens at what terraform prints only before it plans, and comes back as written.
PLAN = ('  # aws_instance.web0 will be created\n  + resource "aws_instance" "web0" {\n      + ami = "ami-123"\n'
        "    }\nPlan: 1 to add, 0 to change, 0 to destroy.\n")
APPLY = ("aws_instance.web0: Creating...\naws_instance.web0: Creation complete after 2s [id=i-0a1b]\n"
         'Apply complete! Resources: 1 added, 0 changed, 0 destroyed.\nOutputs:\nip = "10.0.0.7"\n')
NEXT_RUNS = {
    "the state an apply refreshes after a plan": (PLAN, "aws_instance.web0: Refreshing state... [id=i-0a1b]\n"
                                                        "aws_instance.web1: Refreshing state... [id=i-0c2d]\n"),
    "a plan's resource heading after an apply's outputs": (
        PLAN + APPLY, '  # aws_instance.web1 will be destroyed\n  - resource "aws_instance" "web1" {\n'
                      '      - ami = "ami-123" -> null\n    }\nPlan: 0 to add, 0 to change, 1 to destroy.\n'),
    "a plan's resource heading after an excerpt's output values": (
        'ip = "10.0.0.7"\nsecret = <sensitive>\n', '  # aws_instance.web1 will be destroyed\n'
        '  - resource "aws_instance" "web1" {\n      - ami = "ami-123" -> null\n    }\n'
        "Plan: 0 to add, 0 to change, 1 to destroy.\n"),
}


@pytest.mark.parametrize("first, second", NEXT_RUNS.values(), ids=list(NEXT_RUNS))
def test_the_next_runs_first_lines_are_not_the_first_runs(first, second):
    wanted = lines_of(second)
    assert restored_lines(first + second)[-len(wanted):] == wanted
