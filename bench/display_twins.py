"""One run of a tool in each display the tool has: what the display sweep reads.

A tool prints one run in more than one way: pulumi as its table in a terminal and as progress rows in
CI (a row each time a resource's status changes); ansible through its default callback, its YAML
result format and the community YAML callback; terraform, cargo and pytest with and without colour. Each set of twins
is one run, so what one display prints as written the others print too (`Outputs:`, `[secret]`,
a task's header, a result's values).

    .venv/bin/python bench/display_twins.py [TOOL]     # the twins' displays and their lines
"""
import random
import sys
from pathlib import Path

BENCH = Path(__file__).resolve().parent
sys.path.insert(0, str(BENCH))
import tool_failures  # noqa: E402
import tool_outputs  # noqa: E402
from colour_twins import COLOURINGS  # noqa: E402
from infra_shapes import PULUMI3_OPERATIONS, PULUMI3_RESOURCES, SHAPES, _pulumi3_resources_block  # noqa: E402

FIXTURES = BENCH.parent / "tests" / "fixtures"
# Each display of a pulumi resource's operation: its table sign and status; its progress rows use
# the operation's own sign and words.
PULUMI_TABLE_SIGNS = {"create": " +   ", "update": " ~   "}
PULUMI_SEEDS = 4
# The real runs of one play, per ansible display (tests/fixtures/displays/README.md), and per ansible
# 2.21 display of another (tests/fixtures/tool_output/README.md).
ANSIBLE_RUNS = {
    "ansible 2.14 loop": {"default callback": "displays/ansible214_loop_default.txt",
                          "result_format=yaml": "displays/ansible214_loop_result_format_yaml.txt",
                          "community yaml callback": "displays/ansible214_loop_community_yaml.txt"},
    "ansible 2.21 loop": {"default callback": "tool_output/ansible_loop_default_v.txt",
                          "result_format=yaml": "tool_output/ansible_loop_yaml_v.txt",
                          "result_format=yaml, colour": "tool_output/ansible_loop_yaml_v_color.txt"},
}
# The shapes of tools that colour their output in a terminal, each with the colouring its tool writes.
COLOURED_SHAPES = {**{shape: "terraform" for shape in ("terraform", "terraform_ci_plan", "terraform_ci_apply", "terraform_excerpt")},
                   "rust": "cargo_bold_first_word", "pytest": "terminfo_status", "pytest_verbose_ids": "terminfo_status"}


def pulumi_outputs(rng, nested):
    """An update's `Outputs:` as pulumi writes them: keys aligned, a secret, a nested map where asked."""
    config = ["    config    : {", '        region: "eu-west-1"', '        tier  : "web"', "    }"] if nested else []
    return ["Outputs:", f'    bucketName: "assets-{rng.randrange(1 << 16):04x}"', *config, "    dbPassword: [secret]",
            f'    vpcId     : "vpc-{rng.randrange(1 << 32):08x}"']


def pulumi_run(rng, service, nested):
    """An update's parts, alike in both displays: its stack, resources (type, name, operation), outputs,
    and the update's number where the stack lives in pulumi's service (None for a backend of its own,
    where no browser link is printed)."""
    planned = [(kind, name, rng.choice(list(PULUMI_TABLE_SIGNS))) for kind, name in rng.sample(PULUMI3_RESOURCES, rng.randint(1, 4))]
    return rng.choice(["dev", "prod"]), planned, pulumi_outputs(rng, nested), rng.randint(1, 9) if service else None


def pulumi_heading(stack, updates):
    link = [f"View in Browser (Ctrl+O): https://app.pulumi.com/acme/infra/{stack}/updates/{updates}", ""] if updates else []
    return [f"Updating ({stack})", "", *link]


def pulumi_closing(planned, outputs):
    return ["", *outputs, "", *_pulumi3_resources_block([operation for _, _, operation in planned], 2, False), "", "Duration: 7s"]


def pulumi_table(stack, planned, outputs, updates):
    """The run as pulumi's table shows it once done: a row per resource under the stack's."""
    rows = [("     ", "pulumi:pulumi:Stack", f"infra-{stack}", "")]
    for at, (kind, name, operation) in enumerate(planned):
        tree = "\u2514\u2500 " if at == len(planned) - 1 else "\u251c\u2500 "
        _, _, did, diff = PULUMI3_OPERATIONS[operation][0]
        rows.append((PULUMI_TABLE_SIGNS[operation], tree + kind, name, f"{did} (1s){diff}"))
    kind_width, name_width = (max(len(row[at]) for row in rows) + 2 for at in (1, 2))
    lines = [f"     {'Type':<{kind_width}}{'Name':<{name_width}}Status"]
    lines += [f"{sign}{kind:<{kind_width}}{name:<{name_width}}{status}".rstrip() for sign, kind, name, status in rows]
    return pulumi_heading(stack, updates) + lines + pulumi_closing(planned, outputs)


def pulumi_progress_rows(stack, planned, outputs, updates, stack_rows=True):
    """The run as pulumi prints it with no terminal (CI): a row each time a resource's status changes,
    the stack's rows around them; or, as a log of the resources' rows alone shows it, without them."""
    project = [f"    pulumi:pulumi:Stack infra-{stack} running "] if stack_rows else []
    lines = []
    for kind, name, operation in planned:
        sign, doing, did, diff = PULUMI3_OPERATIONS[operation][0]
        lines += [f"{sign}{kind} {name} {doing} (0s){diff} ", f"{sign}{kind} {name} {did} (1s){diff} "]
    closing = [project[0].replace(" running", "")] if stack_rows else []
    return pulumi_heading(stack, updates) + project + lines + closing + pulumi_closing(planned, outputs)


def pulumi_twins():
    for seed in range(PULUMI_SEEDS):
        run = pulumi_run(random.Random(f"pulumi display {seed}"), service=seed % 2 == 0, nested=seed >= 2)
        yield f"pulumi up #{seed}", "pulumi up --yes", {"table": pulumi_table(*run), "progress rows": pulumi_progress_rows(*run),
                                                        "resource rows": pulumi_progress_rows(*run, stack_rows=False)}


def ansible_twins():
    for name, displays in ANSIBLE_RUNS.items():
        yield name, "ansible-playbook -i localhost, site.yml", {
            display: (FIXTURES / path).read_text(encoding="utf-8").rstrip("\n").split("\n") for display, path in displays.items()}


def colour_twins():
    shapes = {**SHAPES, **tool_failures.SHAPES}
    for shape, colouring in COLOURED_SHAPES.items():
        output = tool_outputs.shape_output(shape, shapes[shape], 0)
        coloured = COLOURINGS[colouring](output.text).rstrip("\n").split("\n")
        yield f"{shape} in colour", output.command, {"plain": list(output.lines), "colour": coloured}


def twins():
    """Per run: its name, and per display the run's output as tool_outputs.Output."""
    for run, command, displays in [*pulumi_twins(), *ansible_twins(), *colour_twins()]:
        yield run, {display: tool_outputs.Output(f"{run}, {display}", command, tuple(lines)) for display, lines in displays.items()}


def main():
    wanted = sys.argv[1] if len(sys.argv) > 1 else ""
    for run, displays in twins():
        for display, output in displays.items():
            if wanted in run:
                print(f"--- {run}: {display} ($ {output.command})\n{output.text}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
