"""Planted sweep: every plugin's trigger and summary lines planted inside every other tool's output,
and what of that output then goes uncounted.

usage: .venv/bin/python bench/planted_sweep.py [--cover] [--seeds N] [--real-bytes N] [--show K]
                                              [--lines] [--driver PATH] [--json FILE]

One line shaped like a tool's (`Plan: 2 to add, …`, `[INFO] BUILD SUCCESS`, `PLAY RECAP`, a pytest
rule, `npm ERR!`) must not make the lines around it that tool's. The planted lines follow the code:
the keywords of a plugin are the literal pieces of the quoted texts of its sources (its detect
literals, the phrases and marks its readers look for; a pattern cut at its syntax) that hold three
letters and a blank or a sign (a bare word is prose as much as a tool's), and its planted lines are,
per keyword, the shortest line of the plugin's own output (what this tree's slice driver says it
claims among the outputs of bench/tool_outputs.py, and in a CI step) that opens with the keyword,
its leading marks (indentation, punctuation, a `[LEVEL]` tag) aside, or holds it where the keyword
holds a blank.

Each planted line goes inside each output another plugin claims, after its first line, in its middle
and before its last line. Every line of the output that comes back when it stands alone (in order, as
written or in a compact form holding its words, as bench/lines_back.py reads them) must come back
with the planted line, before it as well as after it: one that does not is lost, whether the planted
line's reader counted it into its block or dropped it. The planted lines lost (not back as written,
beyond what the notes count more than alone) are reported beside them.

Rows are per kind of host output, then per planted line's plugin (kinds as this tree's driver tells
them). `--driver` names the build measured; `--cover` sweeps tests/python/test_planted_sweep.py's
cover (every planted line in every shape once, a line at each of up to five places of a text)
instead of every line at every place of every output; `--lines` prints the planted lines and exits.
It asserts nothing: a lens.
"""
import json
import re
import sys
from collections import Counter, defaultdict
from dataclasses import dataclass
from pathlib import Path

BENCH = Path(__file__).resolve().parent
sys.path.insert(0, str(BENCH))
import tool_outputs  # noqa: E402
from colour_twins import shown  # noqa: E402
from follower_sweep import kept_in_order  # noqa: E402
from lines_back import not_back  # noqa: E402
from tool_outputs import driven, last_claim, placed, replies_to, shown_lines  # noqa: E402
from uncounted_sweep import COUNT_NOTE  # noqa: E402

PLUGINS = BENCH.parent / "src" / "plugins"
QUOTED = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
INCLUDE = re.compile(r"^#include .*$", re.M)
# What cuts a pattern into literal pieces: its escapes and operators, an ellipsis.
PATTERN_SYNTAX = re.compile(r"\\.|[\^$*+?()\[\]{}|]|\.\.\.")
# What stands before a line's first word: indentation, punctuation, a bracketed level tag.
LEADING_MARKS = re.compile(r"^(?:\[[A-Za-z]+\]\s|\s|[^\w\s])+")
# The words of a note that counts lines left out: a cheap test before the note's own pattern.
NOTE_WORDS = ("suppressed", "truncated", "omitted")


@dataclass(frozen=True)
class Planted:
    plugin: str
    keyword: str
    line: str


def plugin_source(plugin):
    """The text of a plugin's own sources (its folder, `<name>_plugin` or `<name>`), includes aside."""
    for folder in (PLUGINS / f"{plugin}_plugin", PLUGINS / plugin):
        if folder.is_dir():
            return INCLUDE.sub("", "\n".join(path.read_text(encoding="utf-8") for path in sorted(folder.rglob("*"))
                                              if path.suffix in (".cpp", ".hpp")))
    return ""


def keywords(source):
    """The literal pieces of a source's quoted texts (a pattern's cut at its syntax, a text at an
    ellipsis), lower-cased, that hold three letters or more and a mark: a blank (a phrase, or a word
    the code reads as a word: "npm ") or a sign ("plan:", "<testsuite", "##[group]"). A bare word
    ("error", "total") is prose as much as a tool's."""
    found = set()
    for quoted in QUOTED.findall(source):
        for piece in PATTERN_SYNTAX.split(quoted) if "\\" in quoted else quoted.split("..."):
            piece = piece.lower()
            bare = piece.strip()
            if sum(ch.isalpha() for ch in piece) >= 3 and (" " in piece or not bare.isalnum()):
                found.add(piece if bare.isalnum() else bare)
    return sorted(found)


def opening(text):
    return LEADING_MARKS.sub("", text)


class MarkedLines:
    """A plugin's lines, read once each (lower-cased, and with their leading marks aside) to be asked
    which a keyword marks: one it opens, both with their leading marks aside, or, being a phrase,
    one it stands in."""

    def __init__(self, lines):
        self.read = [(line, lowered, opening(lowered)) for line in lines for lowered in [line.lower()]]

    def marked_by(self, keyword):
        bare, phrase = opening(keyword), " " in keyword
        return [line for line, lowered, opened in self.read
                if (phrase and keyword in lowered) or lowered.startswith(keyword) or (bare and opened.startswith(bare))]


def claimed_lines(replies):
    """Per plugin, the lines of the slices it claims, as a terminal shows them, in order, once each."""
    lines = defaultdict(dict)
    for reply in replies:
        for text, plugin in reply.get("slices", []):
            for line in shown_lines(text):
                if plugin:
                    lines[plugin].setdefault(line, None)
    return {plugin: list(found) for plugin, found in lines.items()}


def planted_lines(driver, outputs):
    """Every plugin's trigger and summary lines: per keyword of its sources, the shortest line of its
    own output that the keyword marks. In plugin order, each line once."""
    corpus = [output.text for output in outputs] + [placed(outputs[0], "CI step")]
    found = {}
    for plugin, lines in sorted(claimed_lines(driven(driver, corpus)).items()):
        read = MarkedLines(lines)
        for keyword in keywords(plugin_source(plugin)):
            marked = read.marked_by(keyword)
            if marked:
                line = min(marked, key=lambda line: (len(line), line))
                found.setdefault(line, Planted(plugin, keyword, line))
    return list(found.values())


def places(host):
    """Where a line is planted inside a host's lines: after its first line, in its middle, before its last."""
    count = len(host.lines)
    return sorted({min(1, count), count // 2, max(count - 1, 0)})


def planted_text(host, plants):
    """The host's text with each (place, planted) line standing before the host's line at `place`."""
    lines = list(host.lines)
    for place, plant in sorted(plants, key=lambda plant: -plant[0]):
        lines.insert(place, plant.line)
    return "".join(line + "\n" for line in lines)


def every_plant(hosts, lines, kinds):
    return [(host, ((place, plant),)) for host in hosts for plant in lines if plant.plugin != kinds[host]
            for place in places(host)]


def interleaved(lines):
    """The lines taken a plugin at a time, round and round: lines next to each other are of other plugins."""
    by_plugin = defaultdict(list)
    for plant in lines:
        by_plugin[plant.plugin].append(plant)
    rounds = max(map(len, by_plugin.values()), default=0)
    return [plants[turn] for turn in range(rounds) for plants in by_plugin.values() if turn < len(plants)]


def spots(host):
    """Where the cover plants lines inside a host's lines, one at each: the lens's places and, in a
    longer host, a quarter and three quarters into it; each between two of the host's lines."""
    count = len(host.lines)
    return sorted(set(places(host)) | {count // 4, 3 * count // 4} - {0, count}) or places(host)


def cover(hosts, lines, kinds):
    """Every planted line inside every host of another kind once, a line at each of the host's spots,
    the lines turned by one per host so each meets every place."""
    order = interleaved(lines)
    cases = []
    for turn, host in enumerate(hosts):
        mine = [plant for plant in order[turn % len(order):] + order[: turn % len(order)] if plant.plugin != kinds[host]]
        at = spots(host)
        cases += [(host, tuple(zip(at, mine[start:start + len(at)]))) for start in range(0, len(mine), len(at))]
    return cases


def counted_by_notes(lines):
    """What the notes among the lines count."""
    return sum(int(found.group(1)) for line in lines if is_note(line) for found in COUNT_NOTE.finditer(line))


def is_note(line):
    lowered = line.lower()
    return any(word in lowered for word in NOTE_WORDS)


class HostAlone:
    """What a host's restore alone gives back: the host's lines kept, and what its notes count."""

    def __init__(self, host, reply):
        restored = shown_lines(reply.get("restored", ""))
        lines = shown_lines(host.text)
        self.kept = [lines[i] for i in sorted(kept_in_order(lines, restored))]
        self.counted = counted_by_notes(restored)


def measure(alone, reply, plants):
    """The host's lines kept alone that do not come back with the plants (`lines_back.not_back`), and
    how many planted lines do not come back as written beyond what the notes count more than alone."""
    back = shown_lines(reply.get("restored", ""))
    planted_missing = sum((Counter(shown(plant.line).rstrip() for plant in plants) - Counter(back)).values())
    counted_more = counted_by_notes(back) - alone.counted
    return [alone.kept[i] for i in not_back(alone.kept, back)], max(0, planted_missing - max(0, counted_more))


def sweep(driver, cases):
    """Per case (host, plants): the host's lines lost and the planted lines lost."""
    hosts = list(dict.fromkeys(host for host, _ in cases))
    alone = {host: HostAlone(host, reply) for host, reply in zip(hosts, driven(driver, [host.text for host in hosts]))}
    texts = (planted_text(host, plants) for host, plants in cases)
    return [((host, plants), *measure(alone[host], reply, [plant for _, plant in plants]))
            for (host, plants), reply in zip(cases, replies_to(driver, texts))]


def losing_plants(driver, results):
    """Per losing case, the (host's name, planted line) keys that lose alone, planted at the same place;
    the case's own key (host's name, its lines) where none does."""
    single = [(host, (plant,)) for (host, plants), lost, _ in results if lost for plant in plants]
    lose_alone = {(host.name, plants[0][1].line) for (host, plants), lost, _ in sweep(driver, single) if lost}
    keys = {}
    for (host, plants), lost, _ in results:
        if lost:
            mine = {(host.name, plant.line) for _, plant in plants} & lose_alone
            for key in mine or [(host.name, tuple(plant.line for _, plant in plants))]:
                keys[key] = lost
    return keys


def rows(results, kinds, by_plant):
    """Per host kind (or planted line's plugin): texts, host lines lost, texts losing, planted lines lost."""
    table = defaultdict(lambda: [0, 0, 0, 0])
    for (host, plants), lost, planted_lost in results:
        for kind in ({plant.plugin for _, plant in plants} if by_plant else [kinds[host]]):
            row = table[kind]
            row[0] += 1
            row[1] += len(lost)
            row[2] += bool(lost)
            row[3] += planted_lost
    return table


def print_table(table, heading):
    print(f"| {heading} | texts | host lines lost | texts losing | planted lines lost |")
    print("|---|---|---|---|---|")
    for kind in sorted(table):
        print(f"| {kind} | " + " | ".join(map(str, table[kind])) + " |")
    print("| all | " + " | ".join(str(sum(row[at] for row in table.values())) for at in range(4)) + " |")


def main():
    parser = tool_outputs.sweep_arguments(__doc__, "only the test's cover: the shapes as hosts, a line at each place",
                                          "print the first K losing texts")
    parser.add_argument("--lines", action="store_true", help="print the planted lines and exit")
    args = parser.parse_args()
    own_driver = tool_outputs.own_driver()
    outputs = tool_outputs.outputs(args.seeds, args.real_bytes)
    lines = planted_lines(own_driver, outputs)
    if args.lines:
        for plant in lines:
            print(f"{plant.plugin:18s} {plant.keyword!r:36s} {plant.line}")
        return 0
    hosts = [output for output in outputs if not args.cover or output.name.startswith("shape ")]
    kinds = dict(zip(hosts, map(last_claim, driven(own_driver, [host.text for host in hosts]))))
    cases = (cover if args.cover else every_plant)(hosts, lines, kinds)
    results = sweep(args.driver or own_driver, cases)
    print(f"driver: {args.driver or own_driver}; {len(lines)} planted lines, {len(hosts)} hosts, {len(results)} texts")
    print_table(rows(results, kinds, False), "host output's kind")
    print()
    print_table(rows(results, kinds, True), "planted line's plugin")
    losing = [result for result in results if result[1]]
    for (host, plants), lost, _ in losing[: args.show]:
        print(f"\n--- {host.name} with {[plant.line for _, plant in plants]}: lost {lost}")
    if args.json:
        Path(args.json).write_text(json.dumps([[host.name, [plant.line for _, plant in plants], lost]
                                               for (host, plants), lost, _ in losing], indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
