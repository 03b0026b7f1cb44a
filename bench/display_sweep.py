"""Display sweep: a tool reads alike in each display it has.

usage: .venv/bin/python bench/display_sweep.py [--show K] [--driver PATH] [--json FILE]

Each run of bench/display_twins.py (pulumi's table and CI's progress rows, ansible's callbacks and
result formats, terraform, cargo and pytest with and without colour) stands in each of its displays
alone, after its command line and inside one GitHub Actions step. Per display, the heading sweep's check
(bench/heading_sweep.py: a kept line under its heading); and between displays: a line every display
of the run prints (its blanks around it aside, as a terminal shows it) that one display's restore
keeps as written is kept as written by each other's. One that is not is lost in that display.

Rows are per kind of run (the plugin that claims the last claimed slice of its first display alone,
as this tree's slice driver tells it) and display. `--driver` names the build measured. It asserts
nothing: a lens.
"""
import json
import sys
from collections import Counter, defaultdict
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import display_twins  # noqa: E402
import heading_sweep  # noqa: E402
import tool_outputs  # noqa: E402
from follower_sweep import found_in_order  # noqa: E402
from tool_outputs import driven, last_claim, placed, shown_lines  # noqa: E402


def kept_as_written(text, reply):
    """The text's lines, blanks around them aside, that its restore keeps as written, in order."""
    lines, restored = shown_lines(text), shown_lines(reply.get("restored", ""))
    return Counter(lines[i].strip() for i, j in found_in_order(lines, restored) if restored[j] == lines[i])


def unlike(kept, printed):
    """Per display, the lines all displays print (`printed`) that another display keeps and it does not."""
    shared = set.intersection(*printed.values())
    return {display: sorted(line for line in shared if line not in mine and any(line in other for other in kept.values()))
            for display, mine in kept.items()}


def sweep(driver, runs):
    """Per (run, display, place): the headings lost and the lines lost against the other displays."""
    cases = [(run, display, output, place) for run, displays in runs for display, output in displays.items()
             for place in heading_sweep.PLACES]
    texts = [placed(output, place) for _, _, output, place in cases]
    replies = driven(driver, texts)
    results, kept, printed = {}, defaultdict(dict), defaultdict(dict)
    for (run, display, output, place), text, reply in zip(cases, texts, replies):
        results[run, display, place] = [heading_sweep.lost_headings(text, reply), []]
        kept[run, place][display] = kept_as_written(text, reply)
        printed[run, place][display] = {line.strip() for line in shown_lines(text)}
    for (run, place), per_display in kept.items():
        for display, lost in unlike(per_display, printed[run, place]).items():
            results[run, display, place][1] = lost
    return results


def lost_keys(results):
    """Per losing case's key (run, display, place, line): what it lost ("heading: …" or "line")."""
    keys = {}
    for (run, display, place), (headings, lines) in results.items():
        keys.update({(run, display, place, line): f"heading: {heading}" for heading, line in headings})
        keys.update({(run, display, place, line): "line" for line in lines})
    return keys


def rows(results, kinds):
    """Per kind of run and display: texts, headings lost, lines lost against the other displays."""
    table = defaultdict(lambda: [0, 0, 0])
    for (run, display, _), (headings, lines) in results.items():
        row = table[f"{kinds[run]}: {display}"]
        row[0] += 1
        row[1] += len(headings)
        row[2] += len(lines)
    return table


def print_table(table):
    print("| kind: display | texts | headings lost | lines lost against other displays |")
    print("|---|---|---|---|")
    for kind in sorted(table):
        print(f"| {kind} | " + " | ".join(map(str, table[kind])) + " |")
    print("| all | " + " | ".join(str(sum(row[at] for row in table.values())) for at in range(3)) + " |")


def main():
    args = tool_outputs.sweep_arguments(__doc__, "(no cover: every run is swept)", "print the first K losses").parse_args()
    own = tool_outputs.own_driver()
    runs = list(display_twins.twins())
    firsts = [next(iter(displays.values())) for _, displays in runs]
    kinds = dict(zip((run for run, _ in runs), map(last_claim, driven(own, [output.text for output in firsts]))))
    results = sweep(args.driver or own, runs)
    print(f"driver: {args.driver or own}; {len(runs)} runs")
    print_table(rows(results, kinds))
    for key, what in list(lost_keys(results).items())[: args.show]:
        print(f"--- {key}: {what}")
    if args.json:
        Path(args.json).write_text(json.dumps([[*key, what] for key, what in lost_keys(results).items()], indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
