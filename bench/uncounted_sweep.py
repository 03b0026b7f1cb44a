"""Uncounted sweep: per plugin, the input lines that neither come back nor are counted.

usage: .venv/bin/python bench/uncounted_sweep.py [--groups real,colour,generated,ci,findings,infra,tools,planted]
                                                 [--cases N] [--show K] [--driver PATH]

Runs every input through bench/slice_claims (the library's own pipeline, built on demand with
`cmake --build build/plain --target zantibrel_slice_claims`), which tells each slice and the plugin
that claimed it, with the restored text. The restored text of a run of claimed slices is what
stands between the lines of the unclaimed slices around it (which come back whole). For each
claimed slice's lines, as a terminal shows them (escape sequences off), not blank:
  lines      lines read
  missing    lines that do not come back: no restored line of their run holds them (blank runs
             made one; a line joined into a longer one counts as back, and so does a line moved),
             nor all their words (a compact form that keeps a line's fields), and a copy of a line
             is missing where fewer copies come back than went in
  counted    what the run's notes count as left out ("N … suppressed", "truncated", "omitted")
  rewritten  missing lines beyond what the notes count that come back in a shorter form of their
             own: a restored line opens with their first word and holds at least half of their
             words (npm's "added 383 packages in 1s" for "added 383 packages, and audited 924
             packages in 1s"); set aside
  uncounted  missing lines beyond what the notes count, in a run whose restored text holds no
             compact form the README names (goal 0)
  in forms   the same where a compact form the README names ($GCC …, CI|…, PG|…, [SUMMARY] …,
             PYTEST: …) stands for them: a form line that holds at least a third of a line's words,
             or a form's count of things ("3 items", "tests=12"), each counted thing standing for
             one line of its run; or in a run that is YAML or JSON written again to the same data,
             or one JSON or XML document or stream of JSON records a form sums up whole (a test or
             findings report, go's test events): set aside. A form stands for no more than that: a run's other missing lines are uncounted
Groups: the real samples (tests/fixtures/real), their colour twins (tests/python/colour_twins.py
colourings, and the real pairs), generated corpora (bench/generate_corpus.py, 256 KB a seed, and
bench/generate_manifests.py), CI logs of the real samples (bench/ci_logs.py), the reports of
bench/findings_sweep.py, infrastructure tools' output (bench/infra_shapes.py: helm, pulumi,
cloudformation, protoc, ansible, terraform) and other tools' failing output (bench/tool_failures.py),
each alone, after other lines and inside a CI step; and the real samples and the infra and tools outputs
with a line of no known kind planted inside (`planted`: another tool's line, an unknown line of a tool's own).
It asserts nothing: it is a lens;
tests/python/test_uncounted_sweep.py holds its goal over the real samples and the shapes. `--driver` names another build's slice_claims to compare.
"""
import argparse
import difflib
import json
import random
import re
import subprocess
import sys
from xml.etree import ElementTree
from collections import Counter, defaultdict
from pathlib import Path

import yaml

BENCH = Path(__file__).resolve().parent
ROOT = BENCH.parent
sys.path.insert(0, str(BENCH))
sys.path.insert(0, str(ROOT / "tests" / "python"))
import ci_logs  # noqa: E402
import findings_sweep  # noqa: E402
from colour_twins import COLOURINGS, shown  # noqa: E402
from generate_corpus import generate  # noqa: E402
from generate_manifests import generate as generate_manifests  # noqa: E402
import tool_failures  # noqa: E402
from infra_shapes import PLACES, SHAPES, shape_text  # noqa: E402

DRIVER = ROOT / "build" / "plain" / "bench" / "slice_claims" / "zantibrel_slice_claims"
REAL = ROOT / "tests" / "fixtures" / "real"
PAIRS = ROOT / "tests" / "fixtures" / "colour_twins"
COUNT_NOTE = re.compile(r"(\d+)\b[^\n\d]*?\b(suppressed|truncated|omitted)", re.I)
# The compact forms the README names: a tool's compact lines (terraform's resource actions and plan
# counts among them), a CI runner's summary and step lines, the summaries plugins add, the digests of
# hex and binary data.
NAMED_FORM = re.compile(r"^\s*!?(\$[A-Z]+[\s|]|[A-Z_]+\||\[(?!(INFO|ERROR|WARN|WARNING|DEBUG|TRACE|FATAL|NOTICE)\])[A-Z_ ]+\]|"
                        r"PYTEST:|SUMMARY:|\[HEX_DUMP|\[BINARY_DATA|PLAN: \+\d+ ~\d+ -\d+$|[ADMR] [\w./\[\]\"-]+$)")
# A word holds a letter or digit: a rule of underscores ("____ test_x ____") is none.
# A count a form states: a number of things ("3 items", not a size or a time) or a field holding one
# ("tests=12", a plan's "+2 ~0 -1").
FORM_COUNT = re.compile(r"(?<![\d.,])(\d+) (?!(?:[kmgt]?i?b|bytes?|ms|s|secs?|seconds?|min|minutes?)\b)[a-z]"
                        r"|\b[a-z_]+=(\d+)\b|(?<!\S)[+~-](\d+)(?!\S)", re.I)
WORD = re.compile(r"(?=[a-z0-9_]*[a-z0-9])[a-z0-9_]{3,}")
STAMP = re.compile(r"\d{4}-\d\d-\d\d[T ]\d\d:\d\d:\d\d[.,\d]*(Z|[+-]\d\d:?\d\d| ?UTC)?|\[?\d\d:\d\d:\d\d[.,\d]*\]?")


def norm(line):
    return " ".join(line.split())


def shown_line(line):
    """A line as a terminal shows it: escape sequences off, its last state after carriage returns."""
    states = [state for state in shown(line).split("\r") if state.strip()]
    return states[-1] if states else ""


def words(line):
    # Stamps are read before the case is folded: their "T" and "Z" are capitals.
    return set(WORD.findall(STAMP.sub(" ", line).lower()))


def inputs(groups, cases):
    """(group, name, text) for every input of the groups asked."""
    samples = sorted(p for p in REAL.rglob("*") if p.is_file() and p.name != "README.md")
    if "real" in groups:
        for path in samples:
            yield "real", str(path.relative_to(REAL)), path.read_text(encoding="utf-8", errors="replace")
    if "colour" in groups:
        for path in samples:
            for colouring, colour in COLOURINGS.items():
                yield "colour", f"{path.relative_to(REAL)} x {colouring}", colour(path.read_text(encoding="utf-8", errors="replace"))
        for plain in sorted(PAIRS.rglob("*.colour.txt")):
            yield "colour", str(plain.relative_to(PAIRS)), plain.read_text(encoding="utf-8")
    if "generated" in groups:
        for seed in range(max(1, cases // 25)):
            yield "generated", f"corpus seed {seed}", generate(256 << 10, seed=seed)
        yield "generated", "manifests", generate_manifests(128 << 10)
    if "ci" in groups:
        pieces = ci_logs.samples()
        for runner in ci_logs.RUNNERS:
            for passing in (True, False):
                rng = random.Random(f"{runner}{passing}")
                chosen = [p for p in pieces if p[2]] if passing else pieces
                yield "ci", f"{runner} {'passing' if passing else 'failing'}", ci_logs.ci_log(runner, chosen, passing, 200_000, rng)
    if "findings" in groups:
        for label, (make, commands) in findings_sweep.GENERATORS.items():
            rng = random.Random(95)
            for case in range(cases):
                yield "findings", f"{label} {case}", make(rng, commands[case % len(commands)])[0]
    for group, shapes in (("infra", SHAPES), ("tools", tool_failures.SHAPES)):
        if group not in groups:
            continue
        for tool in shapes:
            rng = random.Random(tool)
            for case in range(cases):
                yield group, f"{tool} {case}", shape_text(shapes[tool], rng, PLACES[case % len(PLACES)])
    if "planted" in groups:
        yield from planted_inputs(samples)


# Lines of no kind a reader knows, as other tools and a tool's newer versions print them between its
# own lines: a reader keeps or counts them where they stood.
PLANTED = ["Warning: Permanently added 'github.com' (ED25519) to the list of known hosts.",
           "frobnicate: refreshed 3 widgets (cache hit ratio 0.82)",
           "    quux index rebuilt in 1.4s, 12 entries stale"]


def planted(lines, at):
    """The lines with each of PLANTED standing after the line `at` parts of four in (1 to 3)."""
    where = max(1, len(lines) * at // 4)
    return lines[:where] + [PLANTED[at - 1]] + lines[where:]


def planted_inputs(samples):
    """Every tool's output of the infra and tools tables and every real sample, with a line of no
    known kind planted a quarter, half and three quarters in, the tables' in each of their places."""
    for shapes in (SHAPES, tool_failures.SHAPES):
        for tool, shape in shapes.items():
            for at in (1, 2, 3):
                rng = random.Random(tool)
                yield "planted", f"{tool} {at}", shape_text(lambda rng, at=at: planted(shape(rng), at), rng,
                                                            PLACES[at % len(PLACES)])
    for path in samples:
        lines = path.read_text(encoding="utf-8", errors="replace").rstrip("\n").split("\n")
        for at in (1, 2, 3):
            yield "planted", f"{path.relative_to(REAL)} {at}", "\n".join(planted(lines, at)) + "\n"


def find_lines(lines, wanted, start):
    """Where `wanted` stands whole, line after line, in `lines` from `start` on; None if nowhere."""
    for at in range(start, len(lines) - len(wanted) + 1):
        if lines[at] == wanted[0] and lines[at:at + len(wanted)] == wanted:
            return at
    return None


def runs_of_claimed_slices(slices, restored_lines):
    """Each run of claimed slices with the restored lines that stand for it: those between the
    unclaimed slices' lines around it, found whole and in order. An unclaimed slice not found so
    joins the run, unattributed."""
    lines = [line.rstrip("\r") for line in restored_lines if line.strip()]
    runs, run, start = [], [], 0
    for text, plugin in slices:
        wanted = [line.rstrip("\r") for line in text.split("\n") if line.strip()]
        at = None if plugin is not None or not wanted else find_lines(lines, wanted, start)
        if at is None:
            run.append((text, plugin))
            continue
        if run:
            runs.append((run, lines[start:at]))
            run = []
        start = at + len(wanted)
    if run:
        runs.append((run, lines[start:]))
    return runs


def loads_alike(slice_text, restored_text):
    """Whether both load as the same YAML (so JSON too) data: a data form written again."""
    try:
        return list(yaml.safe_load_all(slice_text)) == list(yaml.safe_load_all(restored_text))
    except yaml.YAMLError:
        return False


class FormsStandingFor:
    """What the named compact forms of a run's restored lines stand for: a line a third of whose
    words stand in one form line, or one of the things a form counts, as long as its counts last;
    every missing line where the run is data written again to the same data or one document (or
    stream of records) a form sums up whole."""

    def __init__(self, form_lines, data_read_whole):
        self.form_words = [words(line) for line in form_lines]
        self.things_counted = sum(int(m.group(1) or m.group(2) or m.group(3)) for line in form_lines for m in FORM_COUNT.finditer(line))
        self.data_read_whole = data_read_whole and bool(form_lines)

    def stand_for(self, line):
        if self.data_read_whole:
            return True
        said = words(line)
        if said and any(len(said & form) * 3 >= len(said) for form in self.form_words):
            return True
        if self.things_counted > 0:
            self.things_counted -= 1
            return True
        return False


def one_document(text):
    """Whether the text is one JSON or XML document, or a stream of JSON records, one a line."""
    try:
        json.loads(text)
        return True
    except ValueError:
        pass
    try:
        records = [json.loads(line) for line in text.split("\n") if line.strip()]
        return bool(records) and all(isinstance(record, dict) for record in records)
    except ValueError:
        pass
    try:
        ElementTree.fromstring(text.strip())
        return True
    except ElementTree.ParseError:
        return False


def account(run, restored):
    """Per plugin of the run: lines, missing, counted (`missing_lines`); and what the run's named forms
    stand for (`FormsStandingFor`)."""
    per_plugin, counted, kept = missing_lines(run, restored)
    run_text = "\n".join(shown(text) for text, _ in run)
    forms = FormsStandingFor([line for line in kept if NAMED_FORM.match(line)],
                             loads_alike(run_text, "\n".join(shown_line(line) for line in restored)) or one_document(run_text))
    return per_plugin, counted, forms


def missing_lines(run, restored):
    """Per plugin of the run: lines, missing, rewritten (as the module's doc says them); what the notes
    count; and the restored lines kept (notes and blanks aside). The run's lines are matched to the
    restored lines in order; a line left unmatched is back where a restored line of another text holds
    all its words, or, where no restored line is that line, the restored lines joined hold it."""
    restored = [shown_line(line) for line in restored]
    notes = [line for line in restored if COUNT_NOTE.search(line)]
    counted = sum(int(m.group(1)) for line in notes for m in COUNT_NOTE.finditer(line))
    kept = [norm(line) for line in restored if line.strip() and line not in notes]
    present = set(kept)
    joined = " ".join(kept)
    squeezed = "".join(joined.split())
    kept_words = [(line, words(line)) for line in kept]
    # A line that holds only a runner's time stamp is a blank line of the step.
    read = [(plugin, norm(line)) for text, plugin in run for line in (shown_line(raw) for raw in text.split("\n"))
            if STAMP.sub("", line).strip()]
    matched = set()
    matcher = difflib.SequenceMatcher(None, [key for _, key in read], kept, autojunk=False)
    for block in matcher.get_matching_blocks():
        matched.update(range(block.a, block.a + block.size))
    # Restored lines no read line matched in order: lines moved, which are back.
    moved = Counter(kept) - Counter(read[index][1] for index in matched)
    per_plugin = defaultdict(lambda: [0, [], []])
    for index, (plugin, key) in enumerate(read):
        if plugin is None:
            continue
        row = per_plugin[plugin]
        row[0] += 1
        if index in matched:
            continue
        if moved[key] > 0:
            moved[key] -= 1
            continue
        said = words(key)
        back = (said and any(line != key and said <= w for line, w in kept_words)) or (
            key not in present and (key in joined or "".join(key.split()) in squeezed))
        if back:
            continue
        first = key.split()[0]
        rewritten = len(said) > 1 and any(line.startswith(first) and len(said & w) * 2 >= len(said) for line, w in kept_words)
        row[2 if rewritten else 1].append(key)
    return per_plugin, counted, kept


def sweep(driver, texts):
    process = subprocess.Popen([str(driver)], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, encoding="utf-8")
    for group, name, text in texts:
        process.stdin.write(json.dumps(text) + "\n")
        process.stdin.flush()
        reply = json.loads(process.stdout.readline())
        if "error" in reply:
            print(f"{group} {name}: {reply['error']}", file=sys.stderr)
            continue
        yield group, name, reply
    process.stdin.close()
    process.wait()


def built_driver():
    """The slice reader of build/plain, built when asked for; none where that build holds no such target
    (its tests are not configured)."""
    build = subprocess.run(["cmake", "--build", str(ROOT / "build" / "plain"), "--target", "zantibrel_slice_claims"],
                           capture_output=True, text=True)
    if build.returncode != 0 and "unknown target" in build.stdout + build.stderr:
        return None
    build.check_returncode()
    return DRIVER


def registered_plugins(driver):
    """The names of the plugins the library registers."""
    return json.loads(subprocess.run([str(driver), "--plugins"], capture_output=True, text=True, check=True).stdout)


def tally(driver, texts):
    """Per plugin, the columns of the table over the texts; and per plugin, the runs with lines uncounted."""
    totals = defaultdict(Counter)
    examples = defaultdict(list)
    for group, name, reply in sweep(driver, texts):
        for run, restored in runs_of_claimed_slices(reply["slices"], reply["restored"].split("\n")):
            per_plugin, counted, forms = account(run, restored)
            for plugin, (lines, gone, rewritten) in per_plugin.items():
                row = totals[plugin]
                row["lines"] += lines
                row["missing"] += len(gone) + len(rewritten)
                # A run's notes count its lines whichever of its plugins wrote them, the lines gone
                # before those that come back rewritten.
                share = min(len(gone), counted)
                counted -= share
                also = min(len(rewritten), counted)
                counted -= also
                row["counted"] += share + also
                row["rewritten"] += len(rewritten) - also
                unsaid = [line for line in gone[share:] if not forms.stand_for(line)]
                row["in forms"] += len(gone) - share - len(unsaid)
                row["uncounted"] += len(unsaid)
                if unsaid:
                    examples[plugin].append((group, name, unsaid, restored))
    return totals, examples


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--groups", default="real,colour,generated,ci,findings,infra,tools")
    parser.add_argument("--cases", type=int, default=100, help="cases per generator of the findings, infra and tools groups")
    parser.add_argument("--show", type=int, default=0, help="print K uncounted lines per plugin, with their run")
    parser.add_argument("--driver", type=Path, default=None, help="another build's slice reader (default: build/plain's)")
    args = parser.parse_args()
    driver = args.driver or built_driver()
    if driver is None:
        sys.exit("build/plain has no slice reader: configure it with ZANTIBREL_BUILD_TESTS=ON")
    totals, examples = tally(driver, inputs(args.groups.split(","), args.cases))
    columns = ("lines", "missing", "counted", "rewritten", "uncounted", "in forms")
    print(f"{'plugin':22s}" + "".join(f"{c:>11s}" for c in columns))
    for plugin in sorted(totals, key=lambda p: (-totals[p]["uncounted"], p)):
        print(f"{plugin:22s}" + "".join(f"{totals[plugin][c]:11d}" for c in columns))
    print(f"{'all':22s}" + "".join(f"{sum(t[c] for t in totals.values()):11d}" for c in columns))
    print("not met:", ", ".join(sorted(set(registered_plugins(driver)) - set(totals))) or "none")
    for plugin, found in examples.items():
        for group, name, gone, restored in found[: args.show]:
            print(f"--- {plugin}: {group} {name}; not back: {gone[:5]}\n" + "\n".join(restored[:40]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
