"""Pair sweep: every tool's output followed by every other's, and what of the second comes back.

usage: .venv/bin/python bench/pair_sweep.py [--cover] [--seeds N] [--real-bytes N] [--show K]
                                           [--driver PATH] [--json FILE]

An agent or a CI step runs commands one after the other, so a tool's output is followed by
another's. Each output of bench/tool_outputs.py (every shape of bench/tool_failures.py and
bench/infra_shapes.py, the real samples up to a size) is followed by each other, joined each way of
tool_outputs.JOINS: straight on, after the second's command line (`$ cmd`, and `+ cmd` as a shell's
trace prints it), and both inside one GitHub Actions step (tests/python/tool_runs.in_github_step).

The second's lines that are readable are those that come back (in order, as written or joined into
a longer line that holds them: a JSON body written again) from the restore of the second standing
alone in the same place (its command line too, after a prompt); those it counts alone it may count
after another tool. After the first, each such line must come back after the first's own restored
lines (the restore of the join with the longest run of lines it shares, from its start, with the
restore of the first alone taken off), in order: one not found is lost, counted into the first's
block or dropped.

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
from colour_twins import shown  # noqa: E402
from follower_sweep import found_in_order, kept_in_order  # noqa: E402
from tool_outputs import JOINS, RUNNER_STAMP, driven, last_claim, placed, replies_to, shown_lines  # noqa: E402
from uncounted_sweep import COUNT_NOTE, NAMED_FORM, words  # noqa: E402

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


def own_lines(output, join, first=None):
    """The lines of `output` (its command line first, after a prompt) standing as `join` places it
    after `first`'s, blanks aside: each as (index in the text's lines, line as compared)."""
    ahead = (4 if join == "CI step" else 0) + (len(first.lines) if first else 0)
    lines = [line for line in [command_line(output, join)] if line] + list(output.lines)
    return [(ahead + at, shown[0]) for at, line in enumerate(lines) for shown in [shown_lines(line)] if shown]


def line_claims(text, reply, join):
    """Per line of `text`, the slice holding it and the plugin claiming that slice: (slice's number,
    plugin), or (None, None) for a line no slice holds. A slice's lines are found in order past the
    last slice's, blank lines aside (a slice may leave out a blank line it stood on); in a CI step
    they are read past the runner's time stamps, as the slices hold them."""
    lines = shown(RUNNER_STAMP.sub("", text) if join == "CI step" else text).split("\n")
    claims = [(None, None)] * len(lines)
    at = 0
    for number, (piece, plugin) in enumerate(reply.get("slices", [])):
        wanted = [line for line in shown(piece).split("\n") if line.strip()]
        start = next((k for k in range(at, len(lines)) if wanted and lines[k] == wanted[0]), None)
        if start is None:
            continue
        end, next_wanted = start, 0
        while end < len(lines) and next_wanted < len(wanted):
            if lines[end] == wanted[next_wanted]:
                next_wanted += 1
            elif lines[end].strip():
                break
            end += 1
        claims[start:end] = [(number, plugin)] * (end - start)
        at = end
    return claims


# An output of no lines: what a join writes around the outputs it joins.
EMPTY_OUTPUT = tool_outputs.Output("nothing", "true", ())


def first_place(join):
    """Where the first output stands alone for its restore to be compared with the pair's: in the step
    when the pair is, else alone."""
    return "CI step" if join == "CI step" else "straight"


class Alone:
    """An output's replies standing alone in each join: which of its lines come back, and the plugins
    that read its lines."""

    def __init__(self, output, replies):
        self.output, self.replies = output, replies
        self.claims = {join: line_claims(placed(output, join), reply, join) for join, reply in replies.items()}

    @functools.cache
    def readable(self, join):
        """Its own lines (`own_lines`) that come back from its restore standing alone as `join` places it."""
        wanted = own_lines(self.output, join)
        back = kept_in_order([line for _, line in wanted], self.restored_lines(join))
        return [wanted[i] for i in sorted(back)]

    @functools.cache
    def readers(self):
        return {plugin for claims in self.claims.values() for _, plugin in claims if plugin}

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


def holds_its_words(wanted, line):
    """Whether a restored line holds every word of a wanted one: a compact form of it ($GCC …), as the
    uncounted sweep reads it."""
    said = words(wanted)
    return bool(said) and said <= words(line)


def lost_after(first, second, join, text, reply):
    """The second's readable lines (`Alone.readable`) that do not come back, in order, after the first's
    restored lines, but those its own reader counts (the slice holding the line is claimed by a plugin
    that claims some of the second's lines alone, and a note or a named compact form of the README
    stands past the first's restored lines); and, marked "moved:", the first's readable lines that
    come back after a line of the second's."""
    wanted = second.readable(join)
    searched = after_shared_start(shown_lines(reply.get("restored", "")), first.restored_lines(first_place(join)))
    found_as_written = found_in_order([line for _, line in wanted], searched)
    found = found_as_written
    if len(found) < len(wanted):
        found = found_in_order([line for _, line in wanted], searched, holds_its_words)
    back = {i for i, _ in found}
    missing = [(at, line) for i, (at, line) in enumerate(wanted) if i not in back]
    if missing and any(COUNT_NOTE.search(line) or NAMED_FORM.match(line) for line in searched):
        claims = line_claims(text, reply, join)
        missing = [(at, line) for at, line in missing if claims[len(first.output.lines) + at][1] not in second.readers()]
    lost = [line for _, line in missing]
    # A line of the first's after the second's first line found as written stands out of its order; one
    # the join writes too (a CI step's close, which a CI log's own step may end with) stands where it wrote it.
    if found_as_written:
        firsts = ({line for _, line in first.readable(first_place(join))} - set(shown_lines(second.output.text))
                  - set(shown_lines(placed(EMPTY_OUTPUT, join))))
        lost += [f"moved: {line}" for line in searched[found_as_written[0][1] + 1:] if line in firsts]
    return lost, searched


def sweep(driver, pairs, kinds_driver):
    """Per pair (first, second, join): the second's readable lines lost after the first, with the
    restore searched; and each output's kind."""
    used = sorted({output for first, second, _ in pairs for output in (first, second)}, key=lambda o: o.name)
    replies = driven(driver, [placed(output, join) for output in used for join in JOINS])
    alone = {output: Alone(output, dict(zip(JOINS, replies[at * len(JOINS):]))) for at, output in enumerate(used)}
    kinds = dict(zip(used, map(last_claim, driven(kinds_driver, [output.text for output in used])
                               if kinds_driver != driver else (alone[output].replies["straight"] for output in used))))
    results = []
    texts = (placed(second, join, before=first.lines) for first, second, join in pairs)
    for (first, second, join), reply in zip(pairs, replies_to(driver, texts)):
        lost, searched = lost_after(alone[first], alone[second], join, placed(second, join, before=first.lines), reply)
        # The restore searched is kept for the pairs that lose lines, to be shown.
        results.append(((first, second, join), lost, searched if lost else None))
    return results, kinds


def lost_lines(results):
    """Per losing pair's key (first's name, second's name, join): the second's lines lost."""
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
