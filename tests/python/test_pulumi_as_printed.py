"""pulumi 3 as it prints today, in CI and in a terminal, through the module: one resource is one
operation however many rows it prints (`creating`, then `created`; a replacement's steps), a
preview's tree rows are rows, the OPS line counts what the `Resources:` block counts, each resource
is named once, the summary, the stack's outputs, the time and a failure's diagnostics stand, and
every other line comes back or is counted where it stood; alone, after its command line, coloured
and in a CI step."""
import re
from collections import Counter

import pytest

from tool_runs import PLACES, RUNNER_STAMP, placed, uncounted
from yaml_loading import restored

# `pulumi up --yes` in CI (no terminal): a row each time a resource's status changes. The issue's
# run, with no blank line under its heading, and runs on Pulumi Cloud, with the update's link.
CREATE_AND_DELETE = ["Updating (dev):", " +  aws:s3:BucketV2 assets creating (0s) ", " +  aws:iam:Role lambda-role creating (0s) ",
                     "@ updating....", " +  aws:iam:Role lambda-role created (1s) ", " +  aws:s3:BucketV2 assets created (2s) ",
                     " -  aws:sqs:Queue old-queue deleting (0s) ", " -  aws:sqs:Queue old-queue deleted (1s) ", "Resources:",
                     "    + 2 created", "    - 1 deleted", "    3 changes. 12 unchanged", "", "Duration: 4s"]
UPDATE_AND_REPLACE = ["Updating (prod)", "", "View in Browser (Ctrl+O): https://app.pulumi.com/acme/infra/prod/updates/41", "",
                      "    pulumi:pulumi:Stack infra-prod running ",
                      " ~  aws:lambda:Function handler updating (0s) [diff: ~code]",
                      " ++ aws:ec2:Instance bastion creating replacement (0s) [diff: ~ami]",
                      " ~  aws:lambda:Function handler updated (3s) [diff: ~code]",
                      " ++ aws:ec2:Instance bastion created replacement (12s) [diff: ~ami]",
                      " +- aws:ec2:Instance bastion replacing (0s) [diff: ~ami]",
                      " +- aws:ec2:Instance bastion replaced (0.01s) [diff: ~ami]",
                      " -- aws:ec2:Instance bastion deleting original (0s) [diff: ~ami]",
                      " -- aws:ec2:Instance bastion deleted original (1s) [diff: ~ami]",
                      "    pulumi:pulumi:Stack infra-prod ", "Outputs:", '    url: "https://bastion.example.com"', "",
                      "Resources:", "    ~ 1 updated", "    +-1 replaced", "    2 changes. 7 unchanged", "", "Duration: 21s"]
DELETE = ["Destroying (dev)", "", "View in Browser (Ctrl+O): https://app.pulumi.com/acme/infra/dev/updates/42", "",
          "    pulumi:pulumi:Stack infra-dev running ", " -  aws:sqs:Queue jobs deleting (0s) ",
          " -  aws:cloudwatch:LogGroup app-logs deleting (0s) ", " -  aws:sqs:Queue jobs deleted (1s) ",
          " -  aws:cloudwatch:LogGroup app-logs deleted (2s) ", "Resources:", "    - 2 deleted", "    5 unchanged", "",
          "Duration: 3s"]
FAILING = ["Updating (dev)", "", "View in Browser (Ctrl+O): https://app.pulumi.com/acme/infra/dev/updates/43", "",
           "    pulumi:pulumi:Stack infra-dev running ", " +  aws:s3:BucketV2 assets creating (0s) ",
           " ~  aws:iam:Role deployer updating (0s) [diff: ~assumeRolePolicy]",
           " +  aws:s3:BucketV2 assets created (2s) ",
           " ~  aws:iam:Role deployer updating (1s) [diff: ~assumeRolePolicy] error: 1 error occurred:",
           " ~  aws:iam:Role deployer **updating failed** [diff: ~assumeRolePolicy] error: 1 error occurred:",
           "    pulumi:pulumi:Stack infra-dev running error: update failed",
           "    pulumi:pulumi:Stack infra-dev **failed** 1 error", "Diagnostics:", "  aws:iam:Role (deployer):",
           "    error: 1 error occurred:",
           "    \t* updating IAM Role (deployer): AccessDenied: User: arn:aws:iam::123456789012:user/ci is not authorized",
           "    \tstatus code: 403, request id: 5f1c2d3e-1111-2222-3333-444455556666", "",
           "  pulumi:pulumi:Stack (infra-dev):", "    error: update failed", "", "Resources:", "    + 1 created",
           "    4 unchanged", "", "Duration: 6s"]
# `pulumi preview`: the plan as a tree under the stack's row, a component's children a level deeper.
PREVIEW = ["Previewing update (dev)", "", "View in Browser (Ctrl+O): https://app.pulumi.com/acme/infra/dev/previews/6f1c2d3e", "",
           "     Type                        Name         Plan       Info",
           "     pulumi:pulumi:Stack         infra-dev               ",
           " +   \u251c\u2500 acme:web:StaticSite       site         create     ",
           " +   \u2502  \u2514\u2500 aws:s3:BucketV2        site-bucket  create     ",
           " ~   \u251c\u2500 aws:iam:Role              lambda-role  update     [diff: ~assumeRolePolicy]",
           " +-  \u251c\u2500 aws:ec2:Instance          bastion      replace    [diff: ~ami]",
           " +   \u251c\u2500 aws:lambda:Function       handler      create     ",
           " -   \u2514\u2500 aws:sqs:Queue             old-queue    delete     ", "", "Outputs:",
           "  + bucketName: output<string>", "", "Resources:", "    + 3 to create", "    ~ 1 to update", "    - 1 to delete",
           "    +-1 to replace", "    6 changes. 4 unchanged"]
# `pulumi preview --diff`: a step per resource with its type token and operation, its name in its URN
# under it, then the properties that change.
PREVIEW_DIFF = ["Previewing update (dev):", "  pulumi:pulumi:Stack: (same)",
                "    [urn=urn:pulumi:dev::proj::pulumi:pulumi:Stack::proj-dev]", "    ~ aws:s3/bucketV2:BucketV2: (update)",
                "        [id=assets-7c1d2e3]", "        [urn=urn:pulumi:dev::proj::aws:s3/bucketV2:BucketV2::assets]",
                "        [provider=urn:pulumi:dev::proj::pulumi:providers:aws::default_6_52_0::4f1e]",
                "      ~ tags: {", '          + Env: "dev"', "        }", "    + aws:sqs/queue:Queue: (create)",
                "        [urn=urn:pulumi:dev::proj::aws:sqs/queue:Queue::jobs]",
                "        [provider=urn:pulumi:dev::proj::pulumi:providers:aws::default_6_52_0::4f1e]",
                "        delaySeconds           : 0", '        name                   : "jobs-0a1b2c3"',
                "    - aws:sqs/queue:Queue: (delete)",
                "        [id=https://sqs.us-east-1.amazonaws.com/123456789012/old-9f8e7d]",
                "        [urn=urn:pulumi:dev::proj::aws:sqs/queue:Queue::old]", '        name: "old-9f8e7d"',
                "    +-aws:ec2/instance:Instance: (replace)", "        [id=i-0a1b2c3d4e5f]",
                "        [urn=urn:pulumi:dev::proj::aws:ec2/instance:Instance::bastion]",
                '      ~ ami: "ami-0a1b2c3d" => "ami-9f8e7d6c"', "Resources:", "    + 1 to create", "    ~ 1 to update",
                "    - 1 to delete", "    +-1 to replace", "    4 changes. 2 unchanged"]
# `pulumi preview --diff` with Pulumi Cloud's link: each kind of change, properties under each step,
# and the stack's outputs after "--outputs:--" (a change's sign in the two columns before its name).
PROVIDER = "        [provider=urn:pulumi:dev::infra::pulumi:providers:aws::default_6_52_0::4f1e2d3c]"
PREVIEW_DIFF_OUTPUTS = [
    "Previewing update (dev)", "", "View in Browser (Ctrl+O): https://app.pulumi.com/acme/infra/dev/previews/6f1c2d3e", "",
    "  pulumi:pulumi:Stack: (same)", "    [urn=urn:pulumi:dev::infra::pulumi:pulumi:Stack::infra-dev]",
    "    ~ aws:lambda/function:Function: (update)", "        [id=handler-7c1d2e3]",
    "        [urn=urn:pulumi:dev::infra::aws:lambda/function:Function::handler]", PROVIDER, "      ~ memorySize: 128 => 512",
    "    +-aws:ec2/instance:Instance: (replace)", "        [id=i-0a1b2c3d4e5f67890]",
    "        [urn=urn:pulumi:dev::infra::aws:ec2/instance:Instance::bastion]", PROVIDER,
    '      ~ ami: "ami-0aaa" => "ami-0bbb"', "    + aws:sqs/queue:Queue: (create)",
    "        [urn=urn:pulumi:dev::infra::aws:sqs/queue:Queue::jobs]", PROVIDER, "        delaySeconds: 0",
    '        name        : "jobs-0a1b2c3"', "    - aws:s3/bucketV2:BucketV2: (delete)", "        [id=old-assets-9f8e7d]",
    "        [urn=urn:pulumi:dev::infra::aws:s3/bucketV2:BucketV2::old-assets]", PROVIDER, '        bucket: "old-assets-9f8e7d"',
    "    --outputs:--", "  + queueUrl: output<string>", '  ~ url     : "https://a.example.com" => "https://b.example.com"',
    "Resources:", "    + 1 to create", "    ~ 1 to update", "    - 1 to delete", "    +-1 to replace", "    4 changes. 3 unchanged"]
# The same preview where no URN names a step: each step's heading is all that names its resource.
PREVIEW_DIFF_NO_URNS = [line for line in PREVIEW_DIFF_OUTPUTS if not line.strip().startswith("[urn=")]
DIFFS = {"preview --diff": PREVIEW_DIFF, "preview --diff: outputs": PREVIEW_DIFF_OUTPUTS,
         "preview --diff: no URNs": PREVIEW_DIFF_NO_URNS}
RUNS = {"up: create and delete": (CREATE_AND_DELETE, "pulumi up --yes"),
        "up: update and replace": (UPDATE_AND_REPLACE, "pulumi up --yes --stack prod"),
        "destroy: delete": (DELETE, "pulumi destroy --yes"), "up: a failure": (FAILING, "pulumi up --yes"),
        "preview with its tree": (PREVIEW, "pulumi preview"),
        **{run: (lines, "pulumi preview --diff") for run, lines in DIFFS.items()}}

ROW = re.compile(r"^\s*(?:\+-|\+\+|--|[+~-])\s+[\u2500-\u257f\s]*(\S+:\S+)\s+(\S+)")
DIFF_STEP = re.compile(r"^\s*(?:\+-|\+\+|--|[+~-])\s*(\S+:\S+):\s+\(\w+\)$")
URN = re.compile(r"^\s*\[urn=urn:pulumi:.*::([^:\]]+)\]$")
SUMMARY = re.compile(r"^\s*(\+-|[+~-])\s*(\d+) ")
NOTE = re.compile(r"^\(\d+ [^()]+ lines suppressed\)$")


def resources_block(lines):
    start = lines.index("Resources:")
    return [line.strip() for line in lines[start:] if line.startswith("    ")]


def outputs_block(lines):
    """The stack's outputs: what the run made, which stand as written."""
    if "Outputs:" not in lines:
        return []
    start = lines.index("Outputs:")
    end = next((at for at in range(start + 1, len(lines)) if not lines[at].startswith(" ")), len(lines))
    return [line.strip() for line in lines[start:end] if line.strip()]


def ops_line(lines):
    """The OPS line the run's summary calls for: what it counts, by kind."""
    counts = Counter()
    for line in resources_block(lines):
        if found := SUMMARY.match(line):
            counts[found.group(1)] += int(found.group(2))
    line = f"OPS: +{counts['+']} ~{counts['~']} -{counts['-']}"
    return line + (f" +-{counts['+-']}" if counts["+-"] else "")


def changed_resources(lines):
    """Each resource a row names, or a diff's step with the name its URN holds."""
    resources, step = set(), None
    for line in lines:
        if found := DIFF_STEP.match(line):
            step = found.group(1)
        elif step and (urn := URN.match(line)):
            resources.add(f"{step} {urn.group(1)}")
            step = None
        elif found := ROW.match(line):
            resources.add(f"{found.group(1)} {found.group(2)}")
    return resources


# A failing step's output that the runner's own lines open (no blank line between) is the CI log's:
# it comes back as the tool printed it, every line, the runner's time stamps off. A run of pulumi's
# is one block over the blank lines between its parts, so in a step every run is.
AS_THE_STEP_PRINTED = {(run, PLACES[-1]) for run in RUNS}


@pytest.mark.parametrize("place", PLACES)
@pytest.mark.parametrize("run", RUNS)
def test_pulumi_counts_operations_names_each_resource_once_and_counts_what_it_leaves_out(run, place):
    lines, command = RUNS[run]
    text = placed(lines, place, command)
    back = restored(text)
    written = [line.strip() for line in back.split("\n") if line.strip()]
    if (run, place) in AS_THE_STEP_PRINTED:
        assert written == [shown for line in text.split("\n") if (shown := RUNNER_STAMP.sub("", line).strip())], back
        return
    assert ops_line(lines) in written, back
    for resource in changed_resources(lines):
        assert sum(resource in line for line in written) == 1, (resource, back)
    summary = resources_block(lines) + outputs_block(lines) + [line for line in lines if line.startswith("Duration:")]
    failing = [line.strip() for line in lines if "failed**" in line]
    assert [line for line in summary + failing if line not in written] == [], back
    assert [line for line, copies in Counter(written).items() if copies > 1 and not NOTE.match(line)] == [], back
    assert uncounted(text, back) == [], back


def diff_properties(lines):
    """Each line under a changed step of a diff display that is no bracketed name, with the lines that
    name its step: the step's heading as written, and its type and name where a URN names it."""
    under, step = [], None
    for line in lines:
        depth = len(line) - len(line.lstrip())
        if found := DIFF_STEP.match(line):
            step = (depth, found.group(1), {line.strip()})
        elif step and depth > step[0]:
            if urn := URN.match(line):
                step[2].add(f"{step[1]} {urn.group(1)}")
            elif not line.strip().startswith("["):
                under.append((line.strip(), step[2]))
        elif line.strip():
            step = None
    return under


def names_one_of(line, names):
    return any(line == name or f" {name} " in f" {line} " for name in names)


def stack_outputs(lines):
    """The "--outputs:--" line and the outputs under it, up to the summary."""
    if "    --outputs:--" not in lines:
        return []
    start = lines.index("    --outputs:--")
    return [line.strip() for line in lines[start:lines.index("Resources:")]]


@pytest.mark.parametrize("place", PLACES)
@pytest.mark.parametrize("run", DIFFS)
def test_a_diff_keeps_each_property_under_its_resource_and_the_stacks_outputs(run, place):
    lines = DIFFS[run]
    back = restored(placed(lines, place, "pulumi preview --diff"))
    written = [line.strip() for line in back.split("\n") if line.strip()]
    # Each property stands under its own step's heading, no other step's between: the heading as
    # written, or a line naming the resource by its type and name.
    properties = diff_properties(lines)
    every_name = set().union(*(names for _, names in properties))
    at = -1
    for property_line, names in properties:
        at = written.index(property_line, at + 1)
        heading = next((line for line in reversed(written[:at]) if names_one_of(line, every_name)), None)
        assert heading is not None and names_one_of(heading, names), (property_line, heading, back)
    assert stack_outputs(lines) == [] or " ".join(stack_outputs(lines)) in " ".join(written), back


# Another tool's line printed inside a diff display: between a step's heading and the lines that name
# it, among its properties, after "--outputs:--" and among the outputs.
PLANTED_IN_DIFF = {"under a heading": "        [id=handler-7c1d2e3]", "among properties": "      ~ memorySize: 128 => 512",
                   "among a create's properties": '        name        : "jobs-0a1b2c3"',
                   "after --outputs:--": "  + queueUrl: output<string>",
                   "among the outputs": '  ~ url     : "https://a.example.com" => "https://b.example.com"'}


@pytest.mark.parametrize("foreign", ["changed: [web1]", "##[endgroup]", "running 4 tests", "    const port = config.render.port;"])
@pytest.mark.parametrize("before", PLANTED_IN_DIFF)
def test_another_tools_line_inside_a_diff_stands_as_written_and_the_diff_goes_on(before, foreign):
    lines = list(PREVIEW_DIFF_OUTPUTS)
    planted = lines[: lines.index(PLANTED_IN_DIFF[before])] + [foreign] + lines[lines.index(PLANTED_IN_DIFF[before]):]
    back = restored("\n".join(planted) + "\n")
    written = [line.strip() for line in back.split("\n") if line.strip()]
    assert foreign.strip() in written, back
    properties = [line for line, _ in diff_properties(lines)]
    assert [line for line in properties + stack_outputs(lines) if line not in written] == [], back
    for resource in changed_resources(lines):
        assert sum(resource in line for line in written) == 1, (resource, back)
