"""Heading sweep: every line a restore keeps stands under the heading it belongs to.

usage: .venv/bin/python bench/heading_sweep.py [--real-bytes N] [--show K] [--driver PATH] [--json FILE]

A kept line's heading is the input's nearest line above it at lower indentation (a resource over its
properties, a task's result over its body, an exception over its frames, a test over its warning's
location). Each output of bench/tool_outputs.py stands alone, after its command line (`$ cmd`) and
inside one GitHub Actions step; for each line its restore keeps (found in order, as written or its
indentation changed) that has a heading, the nearest line above it in the restore at lower
indentation, must be that heading, as written or in a compact form naming it (most of its words, its
longest one among them); a note counting lines left out and a compact form standing for them
(`[DUPLICATE] …`) head nothing and are passed over. A heading counted away, moved below the
lines it heads, or another heading standing between is a heading lost.

Rows are per kind of output (the plugin that claims its last claimed slice alone, as this tree's
slice driver tells it, so two builds have the same rows). `--driver` names the build measured;
`--real-bytes 0` sweeps the shapes alone. It asserts nothing: a lens.
"""
import json
import sys
from collections import defaultdict
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import tool_outputs  # noqa: E402
from follower_sweep import found_in_order  # noqa: E402
from lines_back import words_of  # noqa: E402
from planted_sweep import is_note  # noqa: E402
from tool_outputs import driven, last_claim, placed, shown_lines  # noqa: E402
from uncounted_sweep import NAMED_FORM  # noqa: E402

# Where an output stands: alone, after its command line, inside a CI step.
PLACES = ("straight", "$ prompt", "CI step")


def indentation(line):
    return len(line.expandtabs(8)) - len(line.expandtabs(8).lstrip())


def headings(lines):
    """Per line, the index of its heading (the nearest line above it at lower indentation), or None."""
    found, open_lines = [], []  # open_lines: the lines that may head what follows, indentation rising
    for line in lines:
        depth = indentation(line)
        while open_lines and indentation(lines[open_lines[-1]]) >= depth:
            open_lines.pop()
        found.append(open_lines[-1] if open_lines else None)
        open_lines.append(len(found) - 1)
    return found


def names(heading, line):
    """Whether a restored line names a heading: as written, or holding most of its words, its longest
    one among them (a compact form: `TASK [x] failed:web1[3]`, a resource's row)."""
    if line == heading:
        return True
    said, held = words_of(heading), words_of(line)
    return bool(said) and max(sorted(said), key=len) in held and 2 * len(said & held) > len(said)


def same_words(line, restored):
    """A line kept with its indentation changed: the same text, its blanks around it aside, holding a
    word (a bracket alone is any document's written again)."""
    return line.strip() == restored.strip() and bool(words_of(line))


def heading_in_restore(restored, at, heading, depth):
    """Whether the nearest restored line above the one at `at` with lower indentation than `depth`
    (the kept line's in the input) names `heading`: a note counting lines left out, or a compact form
    standing for them (`[DUPLICATE] …`), heads nothing and is passed over, unless it names the
    heading itself."""
    for line in reversed(restored[:at]):
        if names(heading, line):
            return True
        if indentation(line) < depth and not is_note(line) and not NAMED_FORM.match(line):
            return False
    return False


def lost_headings(text, reply):
    """The (heading, kept line) pairs of a text whose kept line (as written, or its indentation
    changed) stands under another line, or none."""
    lines, restored = shown_lines(text), shown_lines(reply.get("restored", ""))
    heads = headings(lines)
    lost = []
    for i, j in found_in_order(lines, restored, same_words):
        if heads[i] is None or restored[j] != lines[i] and not same_words(lines[i], restored[j]):
            continue
        if not heading_in_restore(restored, j, lines[heads[i]], indentation(lines[i])):
            lost.append((lines[heads[i]], lines[i]))
    return lost


def sweep(driver, outputs, places=PLACES):
    """Per (output, place): the headings lost (`lost_headings`) and how many kept lines have a heading."""
    cases = [(output, place) for output in outputs for place in places]
    texts = [placed(output, place) for output, place in cases]
    return {case: lost_headings(text, reply) for case, text, reply in zip(cases, texts, driven(driver, texts))}


def lost_keys(results):
    """Per losing case's key (output's name, place, kept line): its heading."""
    return {(output.name, place, line): heading for (output, place), lost in results.items() for heading, line in lost}


def rows(results, kinds):
    """Per kind of output, per place: headings lost (texts losing/texts)."""
    table = defaultdict(lambda: {place: [0, 0, 0] for place in PLACES})
    for (output, place), lost in results.items():
        row = table[kinds[output]][place]
        row[0] += 1
        row[1] += len(lost)
        row[2] += bool(lost)
    return table


def print_table(table, heading):
    places = list(next(iter(table.values()))) if table else []
    print(f"| {heading} | " + " | ".join(f"{place}: headings lost (texts losing/texts)" for place in places) + " |")
    print("|---|" + "---|" * len(places))
    for kind in sorted(table):
        print(f"| {kind} | " + " | ".join(f"{lost} ({losing}/{texts})" for texts, lost, losing in table[kind].values()) + " |")
    totals = [[sum(row[place][at] for row in table.values()) for at in range(3)] for place in places]
    print("| all | " + " | ".join(f"{lost} ({losing}/{texts})" for texts, lost, losing in totals) + " |")


def main():
    args = tool_outputs.sweep_arguments(__doc__, "(no cover: every output is swept)",
                                        "print the first K headings lost").parse_args()
    own = tool_outputs.own_driver()
    outputs = tool_outputs.outputs(args.seeds, args.real_bytes)
    kinds = dict(zip(outputs, map(last_claim, driven(own, [output.text for output in outputs]))))
    results = sweep(args.driver or own, outputs)
    print(f"driver: {args.driver or own}; {len(outputs)} outputs")
    print_table(rows(results, kinds), "output's kind")
    for (name, place, line), heading in list(lost_keys(results).items())[: args.show]:
        print(f"--- {name} ({place}): {line!r} not under {heading!r}")
    if args.json:
        Path(args.json).write_text(json.dumps([[*key, heading] for key, heading in lost_keys(results).items()], indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
