"""Console output of infrastructure tools as they print it, made up with a seed: helm (install,
upgrade, a dry run with its hooks and manifests, a failed release's status with its resource
tables, a deployed release's status over a failing pod, an install followed by the next command's
pod table, uninstall, rollback, repository update, dependency build), pulumi (updates that fail in one
or several resources, with multi-error causes and their continuations; pulumi 3's `up` in CI, a row
per status change, and its `preview` with the plan's tree), cloudformation, protoc,
ansible and terraform (1.11's plans and applies as CI runs it too, and an excerpt without blank
lines). Each shape is a function of a `random.Random` giving one text's lines; `SHAPES` names them
by tool, and `PLACES` says where a text stands: alone, after other lines or inside a CI step. Used
by bench/uncounted_sweep.py.

    .venv/bin/python bench/infra_shapes.py helm --seed 3
"""
import argparse
import random
import sys
from pathlib import Path

import yaml

sys.path.insert(0, str(Path(__file__).resolve().parent))
from generate_manifests import generate as generate_manifests  # noqa: E402

RELEASES = ["web", "api", "worker", "cache", "billing", "search"]
DAYS = ["Mon Jun 10 12:00:00 2024", "Tue Jul  2 08:15:42 2024", "Fri Mar  1 23:59:01 2024"]


def _status_block(rng, name, status, revision):
    lines = [f"NAME: {name}", f"LAST DEPLOYED: {rng.choice(DAYS)}", f"NAMESPACE: {rng.choice(['default', 'prod', 'staging'])}",
             f"STATUS: {status}", f"REVISION: {revision}"]
    if rng.random() < 0.6:
        lines.append("TEST SUITE: None")
    return lines


def _notes(rng, name):
    lines = ["NOTES:", "1. Get the application URL by running these commands:"]
    if rng.random() < 0.5:
        lines += [f'  export POD_NAME=$(kubectl get pods --namespace default -l "app.kubernetes.io/name={name},'
                  f'app.kubernetes.io/instance={name}" -o jsonpath="{{.items[0].metadata.name}}")',
                  '  export CONTAINER_PORT=$(kubectl get pod --namespace default $POD_NAME -o jsonpath='
                  '"{.spec.containers[0].ports[0].containerPort}")',
                  '  echo "Visit http://127.0.0.1:8080 to use your application"',
                  "  kubectl --namespace default port-forward $POD_NAME 8080:$CONTAINER_PORT"]
    else:
        lines += [f"  export SERVICE_IP=$(kubectl get svc --namespace default {name} --template "
                  "\"{{ range (index .status.loadBalancer.ingress 0) }}{{.}}{{ end }}\")",
                  "  echo http://$SERVICE_IP:80"]
    return lines


def _documents(rng, name, count):
    """`count` rendered documents of a chart, each after its "---" and "# Source:" lines."""
    stream = generate_manifests(900 * count, seed=rng.randrange(1 << 30))
    documents = [doc for doc in stream.split("---\n") if doc.strip()][:count]
    lines = []
    for number, document in enumerate(documents):
        kind = yaml.safe_load(document).get("kind", "Object").lower()
        lines += ["---", f"# Source: {name}/templates/{kind}{number}.yaml"]
        lines += [line for line in document.rstrip("\n").split("\n") if line.strip() or rng.random() < 0.3]
    return lines


def helm_install(rng, name):
    return _status_block(rng, name, "deployed", 1) + _notes(rng, name)


def helm_upgrade(rng, name):
    revision = rng.randint(2, 9)
    return ([f'Release "{name}" has been upgraded. Happy Helming!'] + _status_block(rng, name, "deployed", revision)
            + _notes(rng, name))


def helm_dry_run(rng, name):
    status = rng.choice(["pending-install", "pending-upgrade"])
    lines = _status_block(rng, name, status, 1) + ["HOOKS:"]
    if rng.random() < 0.7:
        lines += _documents(rng, name, 1)
    lines += ["MANIFEST:"] + _documents(rng, name, rng.randint(1, 4))
    if rng.random() < 0.5:
        lines.append("")
    return lines + _notes(rng, name)


def helm_failed_status(rng, name):
    lines = _status_block(rng, name, "failed", rng.randint(2, 5))
    if rng.random() < 0.5:
        lines.append(f'DESCRIPTION: Upgrade "{name}" failed: timed out waiting for the condition')
    lines += ["RESOURCES:", "==> v1/Service", "NAME   TYPE        CLUSTER-IP      EXTERNAL-IP   PORT(S)   AGE",
              f"{name}    ClusterIP   10.96.120.{rng.randint(2, 250)}    <none>        80/TCP    5m", "",
              "==> v1/Deployment", "NAME   READY   UP-TO-DATE   AVAILABLE   AGE", f"{name}    0/1     1            0           5m",
              "", "==> v1/Pod(related)", "NAME                   READY   STATUS             RESTARTS   AGE",
              f"{name}-6d4cf56db6-x2x9k   0/1     CrashLoopBackOff   {rng.randint(1, 9)}          5m", ""]
    return lines + _notes(rng, name)


FAILING_POD_STATES = ["CrashLoopBackOff", "ImagePullBackOff", "ErrImagePull", "OOMKilled", "Init:CrashLoopBackOff",
                      "CreateContainerConfigError", "Evicted"]


def _pod_table(rng, name):
    """kubectl's pod table: a running pod and one in a failing state."""
    state = rng.choice(FAILING_POD_STATES)
    rows = [("NAME", "READY", "STATUS", "RESTARTS", "AGE"), (f"{name}-6d4cf56db6-a1b2c", "1/1", "Running", "0", "5m"),
            (f"{name}-6d4cf56db6-x2x9k", "0/1", state, str(rng.randint(1, 9)), "5m")]
    widths = [max(len(row[column]) for row in rows) + 3 for column in range(4)]
    return ["".join(cell.ljust(width) for cell, width in zip(row, widths)) + row[4] for row in rows]


def helm_deployed_status(rng, name):
    """A release helm calls deployed whose pod fails."""
    return (_status_block(rng, name, "deployed", rng.randint(2, 5)) + ["RESOURCES:", "==> v1/Pod(related)"]
            + _pod_table(rng, name) + ["", "==> v1/Service", "NAME   TYPE        CLUSTER-IP      EXTERNAL-IP   PORT(S)   AGE",
                                       f"{name}    ClusterIP   10.96.120.{rng.randint(2, 250)}    <none>        80/TCP    5m"])


def helm_install_then_pods(rng, name):
    """An install's notes, then the next command at a prompt and its pod table."""
    prompt = rng.choice(["$ ", "+ ", "me@ci-runner:~/deploy$ "])
    return helm_install(rng, name) + [prompt + "kubectl get pods"] + _pod_table(rng, name)


def helm_uninstall(rng, name):
    return [f'release "{name}" uninstalled']


def helm_rollback(rng, name):
    return ["Rollback was a success! Happy Helming!"]


def helm_repo_update(rng, name):
    repos = rng.sample(["bitnami", "stable", "jetstack", "ingress-nginx", "prometheus-community"], rng.randint(1, 5))
    return (["Hang tight while we grab the latest from your chart repositories..."]
            + [f'...Successfully got an update from the "{repo}" chart repository' for repo in repos]
            + ["Update Complete. \u2388Happy Helming!\u2388"])


def helm_dependency_build(rng, name):
    charts = rng.sample(["postgresql", "redis", "common", "mongodb"], rng.randint(1, 4))
    return (["Hang tight while we grab the latest from your chart repositories...",
             '...Successfully got an update from the "bitnami" chart repository',
             "Update Complete. \u2388Happy Helming!\u2388", f"Saving {len(charts)} charts"]
            + [f"Downloading {chart} from repo https://charts.bitnami.com/bitnami" for chart in charts]
            + ["Deleting outdated charts"])


HELM_COMMANDS = {helm_install: "helm install {name} ./{name}", helm_upgrade: "helm upgrade --install {name} ./{name}",
                 helm_dry_run: "helm upgrade --install {name} ./{name} --dry-run", helm_failed_status: "helm status {name}",
                 helm_uninstall: "helm uninstall {name}", helm_rollback: "helm rollback {name} 1",
                 helm_repo_update: "helm repo update", helm_dependency_build: "helm dependency build ./{name}",
                 helm_deployed_status: "helm status {name} --show-resources",
                 helm_install_then_pods: "helm install {name} ./{name}"}


def helm(rng):
    shape = rng.choice(list(HELM_COMMANDS))
    name = rng.choice(RELEASES)
    lines = shape(rng, name)
    if rng.random() < 0.6:
        lines = ["$ " + HELM_COMMANDS[shape].format(name=name)] + lines
    return lines


# Failing resources of a pulumi update: type, name, and the lines its error prints under
# "error: N errors occurred:", each cause a tab and "* ", its continuations a tab.
PULUMI_FAILURES = [
    ("aws:ec2:Instance", "web", ['* creating EC2 Instance: InvalidAMIID.Malformed: Invalid id: "ami-12345" (expecting "ami-...")',
                                 "status code: 400, request id: {request}"]),
    ("aws:s3:Bucket", "logs", ["* creating S3 Bucket (logs-prod): BucketAlreadyExists",
                               "status code: 409, request id: {request}, host id: Zm9vYmFy"]),
    ("aws:iam:Role", "deployer", ["* creating IAM Role (deployer): AccessDenied: User: arn:aws:iam::123456789012:user/ci is "
                                  "not authorized to perform: iam:CreateRole", "status code: 403, request id: {request}",
                                  "* waiting for IAM Role (deployer) tags: timeout while waiting for state to become 'success'"]),
    ("aws:lambda:Function", "handler", ["* creating Lambda Function (handler): InvalidParameterValueException: The role "
                                        "defined for the function cannot be assumed by Lambda.", "{{",
                                        "  RespMetadata: {{", "    StatusCode: 400,", '    RequestID: "{request}"', "  }},",
                                        '  Message_: "The role defined for the function cannot be assumed by Lambda.",',
                                        '  Type: "User"', "}}"]),
]
# What the stack itself reports: the update failed, or its program did.
PULUMI_STACK_ERRORS = [["error: update failed"],
                       ["error: Running program '/home/runner/work/infra/infra' failed with an unhandled exception:",
                        "TypeError: Cannot read properties of undefined (reading 'id')",
                        "    at Object.<anonymous> (/home/runner/work/infra/infra/index.ts:12:30)",
                        "    at Module._compile (node:internal/modules/cjs/loader:1256:14)"]]


def _pulumi_diagnostics(rng, failing, stack):
    """The Diagnostics section: a header per failing resource, its error and causes under it, the stack last."""
    lines = ["Diagnostics:"]
    for kind, name, causes in failing:
        request = f"{rng.randrange(1 << 32):08x}-{rng.randrange(1 << 16):04x}-4{rng.randrange(1 << 12):03x}-a0b1-{rng.randrange(1 << 48):012x}"
        shown = [cause.format(request=request) for cause in causes]
        errors = sum(cause.startswith("*") for cause in causes)
        if rng.random() < 0.2 and errors == 1:
            lines += [f"  {kind} ({name}):", f"    error: {shown[0][2:]}", ""]
            continue
        lines += [f"  {kind} ({name}):", f"    error: {errors} error{'s' if errors > 1 else ''} occurred:"]
        lines += [f"    \t{cause}" for cause in shown] + [""]
    if rng.random() < 0.3:
        lines += ["  pulumi:providers:aws (default_6_22_0):",
                  "    warning: unable to validate AWS credentials: no valid credential sources found", ""]
    lines += [f"  pulumi:pulumi:Stack (infra-{stack}):"] + [f"    {line}" for line in rng.choice(PULUMI_STACK_ERRORS)]
    return lines


def pulumi(rng):
    stack = rng.choice(["dev", "prod"])
    failed = rng.random() < 0.6
    kinds = ["aws:s3:Bucket", "aws:iam:Role", "aws:lambda:Function", "aws:ec2:SecurityGroup"]
    failing = rng.sample(PULUMI_FAILURES, rng.randint(1, 3)) if failed else []
    rows = ([(rng.choice(kinds), f"res{j}", False) for j in range(rng.randint(1, 5))]
            + [(kind, name, True) for kind, name, _ in failing])
    lines = [f"Updating ({stack})", "", f"View in Browser (Ctrl+O): https://app.pulumi.com/acme/infra/{stack}/updates/{rng.randint(1, 99)}",
             "", "     Type                 Name         Status                  Info",
             f" +   pulumi:pulumi:Stack  infra-{stack}  {'**failed**              1 error' if failed else 'created (1s)'}"]
    for j, (kind, name, fails) in enumerate(rows):
        tree = "\u2514\u2500 " if j == len(rows) - 1 else "\u251c\u2500 "
        status = "**creating failed**     1 error" if fails else f"created ({rng.randint(1, 9)}s)"
        lines.append(f" +   {tree}{kind}  {name}  {status}")
    if failed:
        lines += [""] + _pulumi_diagnostics(rng, failing, stack)
    else:
        lines += ["", "Outputs:", f'    bucketName: "site-bucket-{rng.randint(1000, 9999)}"']
    created = sum(not fails for _, _, fails in rows) + (not failed)
    lines += ["", "Resources:", f"    + {created} created"]
    if rng.random() < 0.5:
        lines.append(f"    {rng.randint(1, 9)} unchanged")
    return lines + ["", f"Duration: {rng.randint(3, 90)}s"]


# pulumi 3 (3.100 to 3.140, the default display): resources a program declares, and what each
# operation prints: its sign, its status while it runs and once done (a preview's plan word), and
# the word of the run's summary. A replacement prints a row for each of its steps.
PULUMI3_RESOURCES = [("aws:s3:BucketV2", "assets"), ("aws:iam:Role", "lambda-role"), ("aws:lambda:Function", "handler"),
                     ("aws:sqs:Queue", "jobs"), ("aws:cloudwatch:LogGroup", "app-logs"), ("aws:ec2:SecurityGroup", "web-sg"),
                     ("aws:ec2:Instance", "bastion"), ("aws:dynamodb:Table", "sessions")]
PULUMI3_OPERATIONS = {
    "create": [(" +  ", "creating", "created", "")],
    "update": [(" ~  ", "updating", "updated", " [diff: ~tags]")],
    "delete": [(" -  ", "deleting", "deleted", "")],
    "replace": [(" ++ ", "creating replacement", "created replacement", " [diff: ~ami]"),
                (" +- ", "replacing", "replaced", " [diff: ~ami]"),
                (" -- ", "deleting original", "deleted original", " [diff: ~ami]")],
}
PULUMI3_SUMMARY = {"create": ("+ ", "created", "to create"), "update": ("~ ", "updated", "to update"),
                   "delete": ("- ", "deleted", "to delete"), "replace": ("+-", "replaced", "to replace")}


def _pulumi3_resources_block(done, unchanged, preview):
    """The run's summary: a line per kind of operation, then the changes and the resources left alone."""
    lines = ["Resources:"]
    for kind, (sign, past, plan) in PULUMI3_SUMMARY.items():
        if done.count(kind):
            lines.append(f"    {sign}{done.count(kind)} {plan if preview else past}")
    if len(done) > 1 and unchanged:
        lines.append(f"    {len(done)} changes. {unchanged} unchanged")
    elif unchanged:
        lines.append(f"    {unchanged} unchanged")
    return lines


def pulumi3_up(rng):
    """pulumi 3's `pulumi up --yes` in CI (no terminal): a row each time a resource's status changes,
    `@ updating....` while it waits, the stack's row where the program starts and ends; a resource may
    fail to be created, with the Diagnostics section its error prints."""
    stack = rng.choice(["dev", "prod"])
    planned = [(kind, name, rng.choice(list(PULUMI3_OPERATIONS))) for kind, name in rng.sample(PULUMI3_RESOURCES, rng.randint(1, 5))]
    others = [failure for failure in PULUMI_FAILURES if failure[1] not in {name for _, name, _ in planned}]
    failing = rng.choice(others) if rng.random() < 0.4 else None
    project = f"pulumi:pulumi:Stack infra-{stack}"
    lines = [f"Updating ({stack})", "", f"View in Browser (Ctrl+O): https://app.pulumi.com/acme/infra/{stack}/updates/{rng.randint(1, 99)}",
             "", f"    {project} running "]
    # Each resource's rows in its steps' order, the resources' rows interleaved as they run.
    pending = [[row for sign, doing, did, diff in PULUMI3_OPERATIONS[operation]
                for row in (f"{sign}{kind} {name} {doing} (0s){diff} ", f"{sign}{kind} {name} {did} ({rng.randint(1, 9)}s){diff} ")]
               for kind, name, operation in planned]
    while pending:
        rows = rng.choice(pending)
        lines.append(rows.pop(0))
        if not rows:
            pending.remove(rows)
        if rng.random() < 0.2:
            lines.append("@ updating" + "." * rng.randint(1, 6))
    if failing:
        kind, name, causes = failing
        errors = sum(cause.startswith("*") for cause in causes)
        occurred = f"error: {errors} error{'s' if errors > 1 else ''} occurred:"
        lines += [f" +  {kind} {name} creating (0s) ", f" +  {kind} {name} creating (1s) {occurred}",
                  f" +  {kind} {name} **creating failed** {occurred}", f"    {project} running error: update failed",
                  f"    {project} **failed** 1 error", ""] + _pulumi_diagnostics(rng, [failing], stack)
    else:
        lines += [f"    {project} ", "Outputs:", f'    bucketName: "assets-{rng.randint(1000, 9999)}"']
    done = [operation for _, _, operation in planned]
    return lines + [""] + _pulumi3_resources_block(done, rng.randint(0, 12), False) + ["", f"Duration: {rng.randint(3, 90)}s"]


def pulumi3_preview(rng):
    """pulumi 3's `pulumi preview`: the plan as a tree under the stack's row (a component's children a
    level deeper), the outputs it will set, and what it would do."""
    stack = rng.choice(["dev", "prod"])
    new_stack = rng.random() < 0.3
    planned = [(kind, name, "create" if new_stack else rng.choice(list(PULUMI3_OPERATIONS)))
               for kind, name in rng.sample(PULUMI3_RESOURCES, rng.randint(1, 6))]
    rows = [(f" {'+' if new_stack else ' '}   ", "pulumi:pulumi:Stack", f"infra-{stack}", "create" if new_stack else "", "")]
    component = rng.random() < 0.4
    if component:
        rows.append((" +   ", "\u251c\u2500 acme:web:StaticSite", "site", "create", ""))
        planned.append(("acme:web:StaticSite", "site", "create"))
    for j, (kind, name, operation) in enumerate(planned[: len(planned) - component]):
        last = j == len(planned) - component - 1
        branch = ("\u2502  " if component and j == 0 else "") + ("\u2514\u2500 " if last else "\u251c\u2500 ")
        sign, _, _, diff = PULUMI3_OPERATIONS[operation][1 if operation == "replace" else 0]
        rows.append((f" {sign.strip():<2}  ", f"{branch}{kind}", name, operation, diff.strip()))
    width = max(len(kind) for _, kind, _, _, _ in rows) + 2
    lines = [f"Previewing update ({stack})", "", f"View in Browser (Ctrl+O): https://app.pulumi.com/acme/infra/{stack}/previews/{rng.randrange(1 << 32):08x}",
             "", f"     {'Type':<{width}}{'Name':<14}{'Plan':<11}Info"]
    lines += [f"{sign}{kind:<{width}}{name:<14}{plan:<11}{info}".rstrip() + " " for sign, kind, name, plan, info in rows]
    lines += ["", "Outputs:", "  + bucketName: output<string>", ""]
    done = [operation for _, _, operation in planned] + (["create"] if new_stack else [])
    return lines + _pulumi3_resources_block(done, 0 if new_stack else rng.randint(1, 12), True)


def pulumi3_preview_diff(rng):
    """pulumi 3's `pulumi preview --diff` (3.100-3.140): a step per resource with its type token and
    operation, the resource's name only in the URN among the bracketed lines under it, then the
    properties that change, and what it would do."""
    stack = rng.choice(["dev", "prod"])
    planned = [(kind, name, rng.choice(list(PULUMI3_OPERATIONS))) for kind, name in rng.sample(PULUMI3_RESOURCES, rng.randint(1, 6))]
    signs = {"create": "+ ", "update": "~ ", "delete": "- ", "replace": "+-"}
    lines = [f"Previewing update ({stack}):", "  pulumi:pulumi:Stack: (same)",
             f"    [urn=urn:pulumi:{stack}::infra::pulumi:pulumi:Stack::infra-{stack}]"]
    for kind, name, operation in planned:
        package, module, title = kind.split(":")
        token = f"{package}:{module}/{title[0].lower()}{title[1:]}:{title}"
        lines.append(f"    {signs[operation]}{token}: ({operation})")
        if operation != "create":
            lines.append(f"        [id={name}-{rng.randrange(1 << 24):06x}]")
        lines += [f"        [urn=urn:pulumi:{stack}::infra::{token}::{name}]",
                  f"        [provider=urn:pulumi:{stack}::infra::pulumi:providers:aws::default_6_52_0::4f1e]"]
        lines += {"update": ["      ~ tags: {", f'          + Env: "{stack}"', "        }"],
                  "replace": [f'      ~ ami: "ami-0a1b2c3d" => "ami-{rng.randrange(1 << 32):08x}"']}.get(
            operation, [f'        name: "{name}-{rng.randrange(1 << 24):06x}"'])
    return lines + _pulumi3_resources_block([operation for _, _, operation in planned], rng.randint(1, 12), True)

def cloudformation(rng):
    stack = rng.choice(["web-stack", "api-stack"])
    resources = [(f"Res{j}", rng.choice(["AWS::S3::Bucket", "AWS::IAM::Role", "AWS::Lambda::Function"])) for j in range(rng.randint(1, 8))]
    failed = rng.random() < 0.4
    lines = [f"2024-06-10T12:00:00.000Z  {stack}  AWS::CloudFormation::Stack  CREATE_IN_PROGRESS  User Initiated"]
    for j, (name, kind) in enumerate(resources):
        lines.append(f"2024-06-10T12:00:{j + 1:02d}.000Z  {name}  {kind}  CREATE_IN_PROGRESS")
        if failed and j == len(resources) - 1:
            lines.append(f"2024-06-10T12:00:{j + 2:02d}.000Z  {name}  {kind}  CREATE_FAILED  Resource handler returned message: \"Access Denied\"")
            lines.append(f"2024-06-10T12:01:00.000Z  {stack}  AWS::CloudFormation::Stack  ROLLBACK_IN_PROGRESS  The following resource(s) failed to create: [{name}].")
            lines.append(f"2024-06-10T12:02:00.000Z  {stack}  AWS::CloudFormation::Stack  ROLLBACK_COMPLETE")
            return lines
        lines.append(f"2024-06-10T12:00:{j + 2:02d}.000Z  {name}  {kind}  CREATE_COMPLETE")
    return lines + [f"2024-06-10T12:01:00.000Z  {stack}  AWS::CloudFormation::Stack  CREATE_COMPLETE"]


def protoc(rng):
    lines = []
    for j in range(rng.randint(1, 6)):
        path = f"api/v{j % 2 + 1}/service{j}.proto"
        lines.append(rng.choice([f'{path}:{j + 3}:5: "Type{j}" is not defined.',
                                 f'{path}:{j + 7}:3: Field number {j + 1} has already been used in "api.Request{j}" by field "name{j}".',
                                 f"{path}: warning: Import google/protobuf/empty{j}.proto is unused."]))
    return lines


def ansible(rng):
    hosts = [f"web{j}" for j in range(1, rng.randint(2, 4))]
    lines = ["PLAY [web] *********************************************************************", ""]
    recap = {host: [0, 0, 0] for host in hosts}
    for task in ["Gathering Facts", "Install nginx", "Template config", "Start service"][: rng.randint(2, 4)]:
        lines += [f"TASK [{task}] " + "*" * 40]
        for host in hosts:
            if rng.random() < 0.15:
                lines.append(f'fatal: [{host}]: FAILED! => {{"changed": false, "msg": "No package matching \'nginx{task[0]}\' found available"}}')
                recap[host][2] += 1
            else:
                changed = rng.random() < 0.5
                lines.append(f"{'changed' if changed else 'ok'}: [{host}]")
                recap[host][0] += 1
                recap[host][1] += changed
        lines.append("")
    lines.append("PLAY RECAP " + "*" * 40)
    for host, (ok, changed, failed) in recap.items():
        lines.append(f"{host:27}: ok={ok}    changed={changed}    unreachable=0    failed={failed}    skipped=0    rescued=0    ignored=0")
    return lines


def _ansible_core_run(rng):
    """A playbook run as ansible-core 2.19 prints it (taken from a real run of a local play): a failing
    task's "[ERROR]: Task failed" block with its origin and source lines, then the host's "fatal:"."""
    hosts = [f"web{j}" for j in range(1, rng.randint(2, 4))]
    failing = rng.choice(hosts)
    star = lambda head: head + " " + "*" * max(3, 79 - len(head))  # noqa: E731
    lines = ["", star("PLAY [Configure web]"), ""]
    for task in ["Gathering Facts", "Create app directory", "Write config"][: rng.randint(1, 3)]:
        lines += [star(f"TASK [{task}]")] + [f"{rng.choice(['ok', 'changed'])}: [{host}]" for host in hosts] + [""]
    lines += [star("TASK [Check service health]")] + [f"ok: [{host}]" for host in hosts if host != failing] + [
        "[ERROR]: Task failed: Module failed: non-zero return code", "Origin: /srv/deploy/site.yml:14:7", "",
        '12         content: "port=8080\\n"', "13         dest: /srv/app/app.conf", "14     - name: Check service health",
        "         ^ column 7", "",
        f'fatal: [{failing}]: FAILED! => {{"changed": true, "cmd": ["/usr/local/bin/healthcheck"], "msg": "non-zero return '
        f'code", "rc": {rng.randint(1, 3)}, "stderr": "", "stderr_lines": [], "stdout": "", "stdout_lines": []}}', "",
        star("PLAY RECAP")]
    for host in hosts:
        failed = int(host == failing)
        lines.append(f"{host:27}: ok={4 - failed}    changed=2    unreachable=0    failed={failed}    skipped=0    "
                     "rescued=0    ignored=0   ")
    return lines + [""]


def ansible_core(rng):
    """ansible-core 2.19's playbook run as it prints it, blank lines and all."""
    return _ansible_core_run(rng)


def ansible_excerpt(rng):
    """ansible-core 2.19's run with its blank lines stripped (an excerpt, a log that drops them), from
    its start or from a task on."""
    lines = [line for line in _ansible_core_run(rng) if line.strip()]
    tasks = [at for at, line in enumerate(lines) if line.startswith("TASK [")]
    return lines[rng.choice([0] + tasks):]


# ansible-core 2.21's `ansible-playbook -v` of a local play with a loop whose second item fails, as it printed it
# (tests/fixtures/tool_output/README.md): in the default result format, a result and its values on one line; in
# the YAML one (ANSIBLE_CALLBACK_RESULT_FORMAT=yaml), a result's header over its values indented below it.
ANSIBLE_LOOP_RUNS = {result_format: (Path(__file__).resolve().parents[1] / "tests" / "fixtures" / "tool_output"
                                     / f"ansible_loop_{result_format}_v.txt").read_text(encoding="utf-8").splitlines()
                     for result_format in ("default", "yaml")}


def _ansible_loop_run(rng, result_format):
    """The run as printed, or an excerpt of it with its blank lines stripped, from its start or from a task on."""
    lines = ANSIBLE_LOOP_RUNS[result_format]
    if rng.random() < 0.5:
        return list(lines)
    lines = [line for line in lines if line.strip()]
    tasks = [at for at, line in enumerate(lines) if line.startswith("TASK [")]
    return lines[rng.choice([0] + tasks):]


def ansible_core_loop_verbose(rng):
    return _ansible_loop_run(rng, "default")


def ansible_core_loop_yaml_results(rng):
    return _ansible_loop_run(rng, "yaml")


def terraform(rng):
    names = [f"site{j}" for j in range(rng.randint(1, 4))]
    lines = ["Terraform used the selected providers to generate the following execution plan. Resource actions are",
             "indicated with the following symbols:", "  + create", "", "Terraform will perform the following actions:", ""]
    for name in names:
        lines += [f"  # aws_s3_bucket.{name} will be created", f'  + resource "aws_s3_bucket" "{name}" {{',
                  "      + arn    = (known after apply)", f'      + bucket = "{name}-{rng.randint(1000, 9999)}"', "    }", ""]
    lines.append(f"Plan: {len(names)} to add, 0 to change, 0 to destroy.")
    return lines


def _terraform_resource(rng, name, action):
    """One resource's action as terraform 1.11 prints it without colour: its header, then its changes
    (a value changed in place, a replacement's trigger, nested values, a heredoc, a sensitive value)."""
    header = {"create": "will be created", "update": "will be updated in-place", "replace": "must be replaced",
              "delete": "will be destroyed"}[action]
    sign = {"create": "+", "update": "~", "replace": "-/+", "delete": "-"}[action]
    old = f"{name}-{rng.randrange(1 << 16):04x}"
    lines = [f"  # terraform_data.{name} {header}", f'{sign:>3} resource "terraform_data" "{name}" {{']
    if action == "create":
        lines += ["      + id     = (known after apply)", "      + input  = {",
                  f'          + name  = "{name}"', "          + ports = [", "              + 80,", "            ]",
                  "          + body  = <<-EOT", "                server {", "                  listen 80;",
                  "                }", "            EOT", "        }", "      + output = (known after apply)"]
    elif action == "update":
        lines += [f'        id     = "{rng.randrange(1 << 32):08x}-4c3e-9f37-a2b4-0e99e7e2c158"',
                  f'      ~ input  = "{old}" -> "{name}-v2"', "      ~ output = (sensitive value)"]
    elif action == "replace":
        lines += [f'      ~ id               = "{rng.randrange(1 << 32):08x}-0366-e759" -> (known after apply)',
                  "      ~ triggers_replace = [", f'          ~ "{old}" -> "{name}-v2",', "        ]"]
    else:
        lines += [f'      - id     = "{rng.randrange(1 << 32):08x}-8b07-e73f" -> null',
                  f'      - input  = "{old}" -> null']
    return lines + ["    }", ""]


def _terraform_run(rng):
    """An apply as CI runs terraform 1.11 (TF_IN_AUTOMATION set, without colour): the state refreshed,
    the plan's actions and counts, the apply's lines, then its summary and outputs, or the
    diagnostic of a provisioner that failed."""
    names = rng.sample(["web", "queue", "config", "schema", "migrate", "cache"], rng.randint(2, 5))
    actions = {name: rng.choice(["create", "update", "replace", "delete"]) for name in names}
    lines = [f"terraform_data.{name}: Refreshing state... [id={rng.randrange(1 << 32):08x}]"
             for name in names if actions[name] != "create"]
    lines += ["", "Terraform used the selected providers to generate the following execution",
              "plan. Resource actions are indicated with the following symbols:"]
    legend = {"create": "  + create", "update": "  ~ update in-place", "delete": "  - destroy",
              "replace": "-/+ destroy and then create replacement"}
    lines += [line for action, line in legend.items() if action in actions.values()]
    lines += ["", "Terraform will perform the following actions:", ""]
    for name in sorted(names):
        lines += _terraform_resource(rng, name, actions[name])
    counts = [sum(actions[n] in kinds for n in names) for kinds in (("create", "replace"), ("update",), ("replace", "delete"))]
    lines.append("Plan: {} to add, {} to change, {} to destroy.".format(*counts))
    verbs = {"create": ("Creating...", "Creation complete after 0s"), "update": ("Modifying...", "Modifications complete after 0s"),
             "replace": ("Creating...", "Creation complete after 1s"), "delete": ("Destroying...", "Destruction complete after 0s")}
    failing = rng.choice(names + [None, None])
    for name in names:
        under_way, done = verbs[actions[name]]
        lines.append(f"terraform_data.{name}: {under_way}")
        if name == failing:
            lines += [f"terraform_data.{name}: Provisioning with 'local-exec'...",
                      f"terraform_data.{name} (local-exec): ERROR: column orders.total does not exist", "",
                      "Error: local-exec provisioner error", "", f"  with terraform_data.{name},",
                      f'  on main.tf line {rng.randint(3, 40)}, in resource "terraform_data" "{name}":', "",
                      "Error running command './migrate.sh': exit status 1. Output: ERROR: column",
                      "orders.total does not exist"]
            return lines
        lines.append(f"terraform_data.{name}: {done} [id={rng.randrange(1 << 32):08x}]")
    added, changed, destroyed = counts
    return lines + ["", f"Apply complete! Resources: {added} added, {changed} changed, {destroyed} destroyed.", "",
                    "Outputs:", "", f'bucket = "{names[0]}-logs"', "config = {", '  "ports" = [', "    80,", "  ]", "}",
                    "secret = <sensitive>"]


def terraform_ci_plan(rng):
    """A plan as CI runs terraform 1.11: it ends with its counts."""
    lines = _terraform_run(rng)
    return lines[:next(at for at, line in enumerate(lines) if line.startswith("Plan: ")) + 1]


def terraform_ci_apply(rng):
    """An apply as CI runs terraform 1.11, blank lines and all."""
    return _terraform_run(rng)


def terraform_excerpt(rng):
    """An apply with its blank lines stripped (an excerpt, a log that drops them), from its start or
    from a resource's action on."""
    lines = [line for line in _terraform_run(rng) if line.strip()]
    actions = [at for at, line in enumerate(lines) if line.startswith("  # terraform_data.")]
    return lines[rng.choice([0] + actions):]


SHAPES = {"helm": helm, "pulumi": pulumi, "pulumi3_up": pulumi3_up, "pulumi3_preview": pulumi3_preview, "pulumi3_preview_diff": pulumi3_preview_diff,
          "cloudformation": cloudformation, "protoc": protoc, "ansible": ansible, "ansible_core": ansible_core,
          "ansible_excerpt": ansible_excerpt, "terraform": terraform, "ansible_core_loop_verbose": ansible_core_loop_verbose,
          "ansible_core_loop_yaml_results": ansible_core_loop_yaml_results, "terraform_ci_plan": terraform_ci_plan,
          "terraform_ci_apply": terraform_ci_apply, "terraform_excerpt": terraform_excerpt}
# What may stand before a tool's output: nothing, its command at a prompt, another tool's lines.
BEFORE = ["", "$ make deploy\n", "+ ./deploy.sh\nDeploying to cluster prod-eu-1\n",
          "2024-06-10 12:00:00 INFO starting deploy\n2024-06-10 12:00:01 INFO using context prod\n"]


def in_github_step(text):
    """The text as a failing GitHub Actions step prints it: each line after the runner's time stamp."""
    lines = (["##[group]Run ./deploy.sh", "./deploy.sh", "shell: /usr/bin/bash -e {0}", "##[endgroup]"]
             + text.rstrip("\n").split("\n") + ["##[error]Process completed with exit code 1."])
    return "".join(f"2024-06-10T12:00:{at // 100 % 60:02d}.{at:07d}Z {line}\n" for at, line in enumerate(lines))


# Where a tool's output stands: after each of BEFORE, or inside a CI runner's step.
PLACES = [lambda text, before=before: before + text for before in BEFORE] + [in_github_step]


def shape_text(shape, rng, place=PLACES[0]):
    """One text of a shape (a function of SHAPES or of another tool's table), in its place."""
    return place("\n".join(shape(rng)) + "\n")


def show_shape(description, shapes):
    """The command line of a table of shapes: one text of the tool named, made with the seed given."""
    parser = argparse.ArgumentParser(description=description, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("tool", choices=sorted(shapes))
    parser.add_argument("--seed", type=int, default=0)
    args = parser.parse_args()
    sys.stdout.write(shape_text(shapes[args.tool], random.Random(args.seed)))


if __name__ == "__main__":
    show_shape(__doc__, SHAPES)
