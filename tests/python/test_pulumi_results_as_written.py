"""What pulumi prints as a run's result comes back as pulumi wrote it, in pulumi's own block: the
stack's outputs (a secret's `[secret]` mask, keys padded to one column), a preview's property changes
under their resource, a plan printed as JSON; and a command line after another tool's failing output
opens pulumi's run again, its heading and all, never counted among the lines before it."""
import json

import pytest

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
