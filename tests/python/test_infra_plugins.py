"""The infrastructure tool plugins through the module: ansible, terraform and helm output."""
import json
import re
from pathlib import Path

import pytest

import zantibrel

REAL_TERRAFORM = Path(__file__).resolve().parents[1] / "fixtures" / "real" / "terraform"
ANSI = re.compile(r"\x1b\[[0-9;]*m")
# What terraform prints while an action is under way: "addr: Creating...",
# "addr: Still creating... [10s elapsed]", "addr: Refreshing state... [id=x]".
TERRAFORM_PROGRESS = re.compile(r"^[\w.\[\]\"-]+: [^()]*\.\.\.(?: \[[^\]]*\])?$")
# What it prints of what an action did, a provisioner's output and the diagnostic box.
TERRAFORM_OUTCOME = re.compile(
    r"^[\w.\[\]\"-]+(?:: .* complete after | \([\w-]+\): )|^\w+ complete! Resources: |^\u2502 "
)
PROGRESS_NOTE = re.compile(r"^\((\d+) progress lines suppressed\)$")


def compress(text):
    return json.loads(zantibrel.compress(text))


def test_ansible_run_becomes_task_and_recap_lines():
    text = "".join(
        line + "\n"
        for line in [
            "PLAY [web] *****",
            "TASK [Install nginx] *****",
            "ok: [web1]",
            "changed: [web2]",
            "PLAY RECAP *****",
            "web1 : ok=1 changed=0 unreachable=0 failed=0",
            "web2 : ok=1 changed=1 unreachable=0 failed=0",
        ]
    )
    assert compress(text)["tokens"] == [
        {
            "Text": "PLAY [web] *****\nTASK [Install nginx] changed:web2 ok:web1\nPLAY RECAP *****\n"
            "RECAP: web1 ok=1 changed=0 unreachable=0 failed=0 | web2 ok=1 changed=1 unreachable=0 failed=0"
        }
    ]


def test_terraform_plan_names_its_resource_by_placeholder_and_restores_it():
    text = "".join(
        line + "\n"
        for line in [
            "Terraform will perform the following actions:",
            "  # aws_instance.web will be created",
            '  + resource "aws_instance" "web" {',
            "      + id = (known after apply)",
            "    }",
            "Plan: 1 to add, 0 to change, 0 to destroy.",
        ]
    )
    # The plan's changes, values known only after apply among them, stay as written.
    plan_body = '  + resource "aws_instance" "web" {\n      + id = (known after apply)\n    }\n'
    result = compress(text)
    assert result["tokens"] == [
        {"Text": "Terraform will perform the following actions:\nA $P1\n" + plan_body + "PLAN: +1 ~0 -0"}
    ]
    assert result["dictionary"]["paths"] == {"$P1": "aws_instance.web"}
    restored = zantibrel.decompress(json.dumps(result))
    # A final line feed appears once the restores that end every line exist.
    assert restored.removesuffix("\n") == (
        "Terraform will perform the following actions:\nA aws_instance.web\n" + plan_body + "PLAN: +1 ~0 -0"
    )


def test_helm_upgrade_becomes_the_command_one_status_line_and_a_count():
    # The slice holds "/", so smart_path ties with helm at 0.9; helm comes
    # first in the registry.
    text = "".join(
        line + "\n"
        for line in [
            "helm upgrade --install web ./chart",
            'Release "web" has been upgraded. Happy Helming!',
            "NAME: web",
            "LAST DEPLOYED: Mon May  1 10:00:00 2024",
            "NAMESPACE: prod",
            "STATUS: deployed",
            "REVISION: 3",
        ]
    )
    assert compress(text)["tokens"] == [
        {
            "Text": "helm upgrade --install web ./chart\n"
            "(1 other lines suppressed)\n"
            "NAME: web | LAST DEPLOYED: Mon May 1 10:00:00 2024 | NAMESPACE: prod | STATUS: deployed | REVISION: 3"
        }
    ]


def plain_lines(text):
    return [line.strip() for line in ANSI.sub("", text).splitlines()]


def restored_lines(text):
    return plain_lines(zantibrel.decompress(zantibrel.compress(text)))


def assert_apply_kept_or_counted(text):
    """Every outcome line of the apply comes back in its order, and every progress
    line comes back or is counted in a note."""
    lines = plain_lines(text)
    restored = restored_lines(text)
    outcomes = [line for line in lines if TERRAFORM_OUTCOME.match(line)]
    progress = [line for line in lines if TERRAFORM_PROGRESS.match(line)]
    assert outcomes and progress
    positions = [restored.index(line) for line in outcomes]
    assert positions == sorted(positions)
    shown = sum(1 for line in restored if line in progress)
    counted = sum(int(note.group(1)) for note in map(PROGRESS_NOTE.match, restored) if note)
    assert shown + counted == len(progress)


ISSUE_APPLY = (
    "Plan: 2 to add, 0 to change, 0 to destroy.\n"
    "aws_s3_bucket.logs: Creating...\n"
    "aws_s3_bucket.logs: Creation complete after 2s [id=shop-logs]\n"
    "aws_iam_role.app: Creating...\n"
    "\n"
    "Error: creating IAM Role (app): AccessDenied: not authorized to perform iam:CreateRole\n"
)
# Coloured output ends its blank lines with a reset code, so the plan and the
# apply under it are one paragraph.
PLAN_AND_APPLY = "Plan: 6 to add, 0 to change, 1 to destroy.\n\x1b[0m\n" + "".join(
    f"aws_instance.web[{i}]: Creating...\n"
    + "".join(f"aws_instance.web[{i}]: Still creating... [{s}0s elapsed]\n" for s in range(1, 4))
    + f"aws_instance.web[{i}]: Provisioning with 'local-exec'...\n"
    f'aws_instance.web[{i}] (local-exec): Executing: ["/bin/sh" "-c" "./register.sh {i}"]\n'
    f"aws_instance.web[{i}] (local-exec): registered node-{i} in pool blue\n"
    f"aws_instance.web[{i}]: Creation complete after 41s [id=i-0{i:04d}]\n"
    for i in range(6)
) + "aws_eip.old: Destroying... [id=eipalloc-1]\naws_eip.old: Destruction complete after 1s\n"


@pytest.mark.parametrize(
    "text",
    [
        pytest.param(ISSUE_APPLY, id="cut-by-a-blank-line"),
        pytest.param(PLAN_AND_APPLY, id="provisioner-output-among-progress"),
    ],
)
def test_terraform_apply_keeps_what_it_did_or_counts_it_where_it_stood(text):
    assert_apply_kept_or_counted(text)


@pytest.mark.parametrize("name", ["apply_failure.txt", "apply_replace.txt", "destroy.txt"])
def test_real_terraform_run_keeps_what_it_did(name):
    assert_apply_kept_or_counted((REAL_TERRAFORM / name).read_text(encoding="utf-8"))


def test_apply_with_a_failing_local_exec_keeps_its_commands_output():
    text = (REAL_TERRAFORM / "apply_failure.txt").read_text(encoding="utf-8")
    restored = restored_lines(text)
    for line in (
        "terraform_data.migrate (local-exec): running migrations",
        "terraform_data.migrate (local-exec): applied 0001_init",
        "terraform_data.migrate (local-exec): error: relation users already exists",
        '\u2502   on main.tf line 7, in resource "terraform_data" "migrate":',
        "\u2502 status 3. Output: running migrations",
    ):
        assert line in restored
