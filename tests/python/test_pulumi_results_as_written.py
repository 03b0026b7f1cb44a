"""What pulumi prints as a run's result comes back as pulumi wrote it, in pulumi's own block: the
stack's outputs (a secret's `[secret]` mask, keys padded to one column), in a table's display and in
CI's rows, another tool's line among them too, a preview's property changes under their resource, a
plan printed as JSON; and a command line after another tool's failing output opens pulumi's run
again, its heading and all, never counted among the lines before it. The run takes no line above its
heading nor after its time: another tool's lines there come back as they do alone."""
import json

import pytest

from tool_runs import PLACES, RUNNER_STAMP, placed
from yaml_loading import restored

# `pulumi up` in a terminal: its parts between blank lines, the outputs with a secret and padded keys.
UP_WITH_OUTPUTS = ["Updating (dev)", "", "     Type                 Name       Status",
                   " +   pulumi:pulumi:Stack  app-dev    created", " +   aws:s3:Bucket        logs       created", "",
                   "Outputs:", '    bucketName: "logs-1234"', "    dbPassword: [secret]", '    vpcId     : "vpc-0abc"', "",
                   "Resources:", "    + 2 created", "", "Duration: 5s"]
# `pulumi preview --diff`: each step's properties under it, an object's members a level deeper.
PREVIEW_DIFF = ["Previewing update (dev)", "", "  pulumi:pulumi:Stack: (same)",
                "    [urn=urn:pulumi:dev::app::pulumi:pulumi:Stack::app-dev]", "    ~ aws:ec2/instance:Instance: (update)",
                "        [id=i-0123]", "        [urn=urn:pulumi:dev::app::aws:ec2/instance:Instance::web]",
                '      ~ instanceType: "t3.micro" => "t3.large"', "      ~ rootBlockDevice: {",
                "          ~ volumeSize: 20 => 100", "        }", "      ~ tags        : {", '          + Env: "prod"',
                "        }", "    + aws:sqs/queue:Queue: (create)", "        [urn=urn:pulumi:dev::app::aws:sqs/queue:Queue::jobs]",
                "        delaySeconds: 0", '        name        : "jobs-0a1b2c3"', "Resources:", "    + 1 to create",
                "    ~ 1 to update", "    1 unchanged"]
# The lines each run must give back as written, in order.
AS_WRITTEN = {"up: outputs": (UP_WITH_OUTPUTS, "pulumi up --yes", UP_WITH_OUTPUTS[6:10]),
              "preview --diff": (PREVIEW_DIFF, "pulumi preview --diff", PREVIEW_DIFF[7:14] + PREVIEW_DIFF[16:18])}


def in_order(wanted, lines):
    """Whether each wanted line stands among `lines`, in order."""
    found = iter(lines)
    return all(any(line == want for line in found) for want in wanted)


@pytest.mark.parametrize("command_line", ["", "$ ", "+ "])
@pytest.mark.parametrize("run", AS_WRITTEN)
def test_a_runs_result_comes_back_as_pulumi_wrote_it(run, command_line):
    lines, command, result = AS_WRITTEN[run]
    text = "\n".join(([command_line + command] if command_line else []) + lines) + "\n"
    back = restored(text)
    assert in_order(result, back.split("\n")), back


# `pulumi preview --json`: one document, its steps, the change summary and an error's diagnostics.
PLAN = {"config": {"aws:region": "us-east-1"},
        "steps": [{"op": "create", "urn": "urn:pulumi:dev::app::pulumi:pulumi:Stack::app-dev",
                   "newState": {"urn": "urn:pulumi:dev::app::pulumi:pulumi:Stack::app-dev", "custom": False,
                                "type": "pulumi:pulumi:Stack"}},
                  {"op": "update", "urn": "urn:pulumi:dev::app::aws:ec2/instance:Instance::web",
                   "oldState": {"urn": "urn:pulumi:dev::app::aws:ec2/instance:Instance::web", "custom": True,
                                "id": "i-0123", "type": "aws:ec2/instance:Instance",
                                "inputs": {"instanceType": "t3.micro"}, "outputs": {"instanceType": "t3.micro", "tags": {}}},
                   "newState": {"urn": "urn:pulumi:dev::app::aws:ec2/instance:Instance::web", "custom": True,
                                "id": "i-0123", "type": "aws:ec2/instance:Instance",
                                "inputs": {"instanceType": "t3.large", "tags": {"Env": "prod"}}},
                   "diffReasons": ["instanceType", "tags"],
                   "detailedDiff": {"instanceType": {"kind": "update", "inputDiff": True}}}],
        "diagnostics": [{"urn": "urn:pulumi:dev::app::aws:ec2/instance:Instance::web", "prefix": "error: ",
                         "message": "error: 1 error occurred:\n\t* updating EC2 Instance: UnauthorizedOperation: "
                                    "You are not authorized to perform this operation.\n\tstatus code: 403\n",
                         "severity": "error"}],
        "duration": 3140000000, "changeSummary": {"create": 1, "update": 1}}


@pytest.mark.parametrize("command_line", ["$ pulumi preview --json", "+ pulumi preview --json"])
def test_a_plan_printed_as_json_loads_to_the_same_data(command_line):
    back = restored(f"{command_line}\n{json.dumps(PLAN, indent=4)}\n")
    first, _, document = back.partition("\n")
    assert first == command_line, back
    assert json.loads(document) == PLAN, back


# An installer's failure, then pulumi's run after its command line.
YARN_FAILING = ["yarn install", "yarn install v1.22.19", "[1/4] Resolving packages...",
                'error Couldn\'t find package "left-pad@^9.0.0" required by "app@1.0.0" on the "npm" registry.',
                "info Visit https://yarnpkg.com/en/docs/cli/install for documentation about this command."]
NPM_FAILING = ["npm install", "npm WARN deprecated inflight@1.0.6: This module is not supported",
               "npm ERR! code ERESOLVE", "npm ERR! ERESOLVE unable to resolve dependency tree",
               "npm ERR! A complete log of this run can be found in: /root/.npm/_logs/debug-0.log"]
PULUMI_UP = ["pulumi up --yes", "Updating (dev)", "", "     Type                 Name       Status",
             " +   pulumi:pulumi:Stack  app-dev    created", "", "Resources:", "    + 1 created"]


@pytest.mark.parametrize("prompt", ["$ ", "+ "])
@pytest.mark.parametrize("installer", [YARN_FAILING, NPM_FAILING], ids=["yarn", "npm"])
def test_a_command_line_after_an_installers_failure_opens_pulumis_run(installer, prompt):
    lines = [prompt + installer[0]] + installer[1:] + [prompt + PULUMI_UP[0]] + PULUMI_UP[1:]
    back = restored("\n".join(lines) + "\n").split("\n")
    assert in_order([prompt + PULUMI_UP[0], PULUMI_UP[1], "Resources:", "    + 1 created"], back), back
    # No count stands between the installer's last line and pulumi's command line.
    at = back.index(prompt + PULUMI_UP[0])
    assert "suppressed" not in back[at - 1], back


# pulumi's run begins at its heading: the lines just above it are another tool's, which come back as
# written, straight on and after the command line that runs pulumi.
RUN = ["Updating (dev)", "", "     Type                 Name          Status",
       " +   aws:s3:Bucket        bucket0       created (8s)", "", "Outputs:", '    bucketName: "bucket-1ab6050"', "",
       "Resources:", "    + 1 created", "", "Duration: 9s"]
ABOVE_A_RUN = {
    "a Go panic": ["goroutine 1 [running]:", "main.main()", "\t/app/main.go:19 +0x1d", "exit status 2"],
    "a jest failure": ["  \u25cf Calculator \u203a adds numbers", "", "    expect(received).toBe(expected) // Object.is equality",
                       "", "    Expected: 5", "    Received: 4"],
    "a manifest": ["apiVersion: apps/v1", "kind: Deployment", "metadata:", "  name: web", "  namespace: prod"],
    "kubectl's rows": ["NAME                   READY   STATUS             RESTARTS   AGE",
                       "web-7d4b9c6f5d-x2x9z   0/1     CrashLoopBackOff   5          3m"],
    "two plain lines": ["Build finished in 3.2s", "Uploading artifacts to s3"],
}


@pytest.mark.parametrize("command_line", [[], ["$ pulumi up"]], ids=["straight on", "after its command"])
@pytest.mark.parametrize("above", ABOVE_A_RUN)
def test_the_lines_above_a_runs_heading_come_back_as_written(above, command_line):
    lines = ABOVE_A_RUN[above] + command_line + RUN
    back = restored("\n".join(lines) + "\n").split("\n")
    above_lines = [line for line in ABOVE_A_RUN[above] if line]
    assert [line for line in back if line][:len(above_lines)] == above_lines, back
    assert in_order(command_line + ["Updating (dev)"] + RUN[5:7] + RUN[8:10] + RUN[11:], back), back


# What follows a run's time, or a command line, is the next tool's: helm's output after pulumi's run.
HELM_UPGRADE = ['Release "app7" has been upgraded. Happy Helming!', "NAME: app", "LAST DEPLOYED: Mon Jun 10 12:00:00 2024",
                "NAMESPACE: prod", "STATUS: deployed", "REVISION: 7"]


def kept_lines(text):
    """The lines a text's restore holds."""
    return {line for line in restored(text).split("\n") if line.strip()}


@pytest.mark.parametrize("command_line", [[], ["$ helm upgrade app ./chart"]], ids=["straight on", "after its command"])
def test_a_run_followed_by_helm_keeps_what_each_keeps_alone(command_line):
    run, helm = "\n".join(RUN) + "\n", "\n".join(command_line + HELM_UPGRADE) + "\n"
    back = restored(run + helm).split("\n")
    assert kept_lines(run) | kept_lines(helm) <= set(back), back
    assert in_order(RUN[5:7] + RUN[8:10] + RUN[11:] + command_line, back), back


# Another tool's line inside the outputs (a document's mark, a diff's header) stays where it stood,
# and the values around it stay as written.
@pytest.mark.parametrize("foreign", ["---", "diff --git a/Pulumi.dev.yaml b/Pulumi.dev.yaml"])
def test_a_foreign_line_inside_the_outputs_leaves_them_as_written(foreign):
    outputs = ["Outputs:", foreign, '    bucketName: "bucket-1ab6050"', "    dbPassword: [secret]"]
    lines = RUN[:5] + outputs + RUN[7:]
    back = restored("\n".join(lines) + "\n").split("\n")
    assert in_order(outputs + RUN[8:10] + RUN[11:], back), back


# `pulumi up` as CI prints it, a row each time a resource's status changes and no table, and as a
# terminal prints it, with the table: in either display the outputs (a secret's mask, keys padded to
# one column, a map over lines of its own) are the run's result, as written.
UP_OUTPUTS = ["Outputs:", '    bucketName: "assets-8f2a"', "    dbPassword: [secret]", '    vpcId     : "vpc-0a1b2c3d"',
              "    settings  : {", "        replicas: 3", "    }"]
DISPLAYS = {"progress rows": [f" +  aws:s3:BucketV2 assets-{at} created (1s) " for at in range(3)],
            "table": ["     Type                 Name       Status"]
                     + [f" +   aws:s3:BucketV2      assets-{at}   created (1s)" for at in range(3)]}


@pytest.mark.parametrize("place", [place for place in PLACES if place != "coloured"])
@pytest.mark.parametrize("display", DISPLAYS)
def test_the_outputs_come_back_as_written_in_each_display(display, place):
    lines = (["Updating (prod)", ""] + DISPLAYS[display] + [""] + UP_OUTPUTS
             + ["", "Resources:", "    + 3 created", "", "Duration: 6s"])
    back = RUNNER_STAMP.sub("", restored(placed(lines, place, "pulumi up --yes"))).split("\n")
    assert any(back[at:at + len(UP_OUTPUTS)] == UP_OUTPUTS for at in range(len(back))), back
