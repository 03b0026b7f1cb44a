"""Pair sweep: every tool's output followed by every other's, and what of the second comes back.

usage: .venv/bin/python bench/pair_sweep.py [--cover] [--seeds N] [--real-bytes N] [--show K]
                                           [--driver PATH] [--json FILE]

An agent or a CI step runs commands one after the other, so a tool's output is followed by
another's. Each output of bench/tool_outputs.py (every shape of bench/tool_failures.py and
bench/infra_shapes.py, the real samples up to a size) is followed by each other, joined each way of
tool_outputs.JOINS: straight on, after the second's command line (`$ cmd`, and `+ cmd` as a shell's
trace prints it), and both inside one GitHub Actions step (tests/python/tool_runs.in_github_step).

The lines of an output that are readable are those that come back (in order, as written or joined
into a longer line that holds them: a JSON body written again, or in a compact form holding every
word of theirs) from the restore of that output standing alone in the same place (the second's
command line too, after a prompt; the first alone in the step when the pair is). Each must come back
from the pair's restore too: the first's (marked "first:") before the second's, the second's after
the first's own restored lines (the restore of the join with the longest run of lines it shares,
from its start, with the restore of the first alone taken off), in order. One not found is lost,
whether another tool's reader counted it into its block or dropped it: only an output's own reader
may count its lines, and it counts them alike whatever stands next to it. A line of the first found
after a line of the second's is lost as "moved:".

Rows are per kind of first output, then per kind of second: the plugin that claims its last claimed
slice, alone, as this tree's slice driver tells it (so a build before a mend and one after have the
same rows). `--driver` names the build measured (another tree's bench/slice_claims, e.g. a build of
main); `--cover` sweeps the cover tests/python/test_pair_sweep.py holds instead of every pair. It
asserts nothing: it is a lens.
"""
import functools
import json
import sys
from collections import defaultdict
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import tool_outputs  # noqa: E402
from follower_sweep import found_in_order, kept_in_order  # noqa: E402
from lines_back import found_back  # noqa: E402
from tool_outputs import JOINS, driven, last_claim, placed, replies_to, shown_lines  # noqa: E402

# Steps between a first and its second in the cover, one per join: each output stands first once and
# second once in every join, its second far from it in the list (another tool, mostly).
COVER_STEPS = dict(zip(JOINS, (1, 41, 83, 127)))


def every_pair(outputs):
    return [(first, second, join) for first in outputs for second in outputs if second != first for join in JOINS]


def cover(outputs):
    """Each output first once and second once in every join, deterministically."""
    count = len(outputs)
    return [(outputs[at], outputs[(at + step) % count], join) for join, step in COVER_STEPS.items()
            for at in range(count) if step % count]


def command_line(output, join):
    return {"$ prompt": f"$ {output.command}", "+ trace": f"+ {output.command}"}.get(join)


def own_lines(output, join):
    """The lines of `output` (its command line first, after a prompt) as compared, blanks aside."""
    return shown_lines("".join(line + "\n" for line in [command_line(output, join)] if line) + output.text)


# An output of no lines: what a join writes around the outputs it joins.
EMPTY_OUTPUT = tool_outputs.Output("nothing", "true", ())


def first_place(join):
    """Where the first output stands alone for its restore to be compared with the pair's: in the step
    when the pair is, else alone."""
    return "CI step" if join == "CI step" else "straight"


class Alone:
    """An output's replies standing alone in each join: which of its lines come back."""

    def __init__(self, output, replies):
        self.output, self.replies = output, replies

    @functools.cache
    def readable(self, join):
        """Its own lines (`own_lines`) that come back from its restore standing alone as `join` places it."""
        wanted = own_lines(self.output, join)
        return [wanted[i] for i in sorted(kept_in_order(wanted, self.restored_lines(join)))]

    @functools.cache
    def restored_lines(self, join):
        return shown_lines(self.replies[join].get("restored", ""))


def after_shared_start(lines, first_lines):
    """`lines` past the longest run they share, from the start, with `first_lines`."""
    shared = 0
    for line, first in zip(lines, first_lines):
        if line != first:
            break
        shared += 1
    return lines[shared:]


def lost_after(first, second, join, reply):
    """The first's readable lines (`Alone.readable`, standing alone where the pair stands) that do not
    come back, in order, from the pair's restore, marked "first:"; the second's that do not come back,
    in order, after the first's restored lines; and, marked "moved:", the first's readable lines that
    come back after a line of the second's. Counted or dropped, a line not back is lost."""
    restored = shown_lines(reply.get("restored", ""))
    firsts = first.readable(first_place(join))
    back = {i for i, _ in found_back(firsts, restored)}
    lost = [f"first: {line}" for i, line in enumerate(firsts) if i not in back]
    wanted = second.readable(join)
    searched = after_shared_start(restored, first.restored_lines(first_place(join)))
    back = {i for i, _ in found_back(wanted, searched)}
    lost += [line for i, line in enumerate(wanted) if i not in back]
    # A line of the first's after the second's first line found as written stands out of its order; one
    # the join writes too (a CI step's close, which a CI log's own step may end with) stands where it wrote it.
    found_as_written = found_in_order(wanted, searched)
    if found_as_written:
        moved = set(firsts) - set(shown_lines(second.output.text)) - set(shown_lines(placed(EMPTY_OUTPUT, join)))
        lost += [f"moved: {line}" for line in searched[found_as_written[0][1] + 1:] if line in moved]
    return lost, searched


def sweep(driver, pairs, kinds_driver):
    """Per pair (first, second, join): the readable lines of both lost in the pair (`lost_after`), with
    the restore searched; and each output's kind."""
    used = sorted({output for first, second, _ in pairs for output in (first, second)}, key=lambda o: o.name)
    replies = driven(driver, [placed(output, join) for output in used for join in JOINS])
    alone = {output: Alone(output, dict(zip(JOINS, replies[at * len(JOINS):]))) for at, output in enumerate(used)}
    kinds = dict(zip(used, map(last_claim, driven(kinds_driver, [output.text for output in used])
                               if kinds_driver != driver else (alone[output].replies["straight"] for output in used))))
    results = []
    texts = (placed(second, join, before=first.lines) for first, second, join in pairs)
    for (first, second, join), reply in zip(pairs, replies_to(driver, texts)):
        lost, searched = lost_after(alone[first], alone[second], join, reply)
        # The restore searched is kept for the pairs that lose lines, to be shown.
        results.append(((first, second, join), lost, searched if lost else None))
    return results, kinds


def lost_lines(results):
    """Per losing pair's key (first's name, second's name, join): the lines lost."""
    return {(first.name, second.name, join): lost for (first, second, join), lost, _ in results if lost}


def rows(results, kinds, side):
    """Per kind of the first (side 0) or second (side 1) output, per join: pairs, lines lost, pairs losing."""
    table = defaultdict(lambda: {join: [0, 0, 0] for join in JOINS})
    for key, lost, _ in results:
        row = table[kinds[key[side]]][key[2]]
        row[0] += 1
        row[1] += len(lost)
        row[2] += bool(lost)
    return table


def print_table(table, heading):
    print(f"| {heading} | " + " | ".join(f"{join}: lines lost (pairs losing/pairs)" for join in JOINS) + " |")
    print("|---|" + "---|" * len(JOINS))
    totals = {join: [0, 0, 0] for join in JOINS}
    for kind in sorted(table):
        for join in JOINS:
            totals[join] = [a + b for a, b in zip(totals[join], table[kind][join])]
        print(f"| {kind} | " + " | ".join(f"{lost} ({losing}/{cases})" for cases, lost, losing in table[kind].values()) + " |")
    print("| all | " + " | ".join(f"{lost} ({losing}/{cases})" for cases, lost, losing in totals.values()) + " |")


def main():
    args = tool_outputs.sweep_arguments(__doc__, "only the test's cover, not every pair",
                                        "print the first K losing pairs with their restore").parse_args()
    kinds_driver = tool_outputs.own_driver()
    outputs = tool_outputs.outputs(args.seeds, args.real_bytes)
    results, kinds = sweep(args.driver or kinds_driver, cover(outputs) if args.cover else every_pair(outputs), kinds_driver)
    print(f"driver: {args.driver or kinds_driver}; {len(outputs)} outputs, {len(results)} pairs")
    print_table(rows(results, kinds, 0), "first output's kind")
    print()
    print_table(rows(results, kinds, 1), "second output's kind")
    for (first, second, join), lost, searched in [result for result in results if result[1]][: args.show]:
        print(f"\n--- {first.name} then {second.name} ({join}): lost {lost}\nthe restore past the first's:")
        print("\n".join(searched[:60]))
    if args.json:
        Path(args.json).write_text(json.dumps([[*key, lost] for key, lost in lost_lines(results).items()], indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
