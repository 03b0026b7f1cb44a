"""YAML documents through a round trip, loaded with a YAML library before
and after: how many come back loading to other data, and how many no longer
load.

    .venv/bin/python bench/yaml_sweep.py [--count 1500] [--shapes 2000] [--long-streams 60]
        [--large-streams 6] [--long-scalars 2] [--config-maps 20] [--seed 94] [--real] [--show 3]
        [--shrink] [--module-path DIR]

The families, each reported as documents / changed / unparsable:
- generated: documents mixing every style of scalar (tests/python/yaml_scalar_styles.py);
- shapes: texts of one to three documents holding complex keys, flow collections over
  lines, anchors, aliases, tags, markers, CRLF and comments beside those scalars
  (tests/python/yaml_shapes.py);
- streams past 2,000 lines: documents joined, hundreds of small documents, one long document;
- streams past 1 MiB, which the module reads in chunks on all cores, of documents drawn again
  and again from a pool;
- scalars longer than a chunk: a document of 1 to 8 MiB holding one scalar in each style a reader
  reads over blank lines (tests/python/yaml_long_values.py), `--long-scalars` of each style;
- ConfigMaps with long scripts: streams of Services of 1 to 3 MiB holding one ConfigMap whose
  `init.sql: |` is a script of 3,000 lines with blank lines, at `--config-maps` places from the
  stream's start to its end;
- first keys in other shapes: the generated documents with their first key holding a blank,
  quoted or written as a complex key (`? key`);
- after a line: the generated documents printed after a command's line (`$ cat values.yaml`, a
  user's prompt, shell tracing's `+ `, a second command) or after a log line, with no blank line
  between; the line must come back first and the rest load as the document did;
- real files (`--real`): the YAML files of this machine (`*.yml`, `*.yaml` outside /proc,
  /sys and the build trees) and of tests/fixtures, each that loads before.
Each kind of stream, of the scalar styles alone and of every shape, is counted on a line of its
own too. A text counts per document: the input and its restore are loaded as streams and
compared document by document; a restore that no longer loads counts each document unparsable,
a round trip that raised (MemoryError past `--memory-limit`) each document raised.
`--shrink` takes lines and words off the texts of the generated families that changed or no
longer load while they still do, and prints the shortest per family and, for each shape, the
shortest that still holds it, among those holding the fewest other shapes.
`--module-path DIR` measures the module built in DIR instead of the installed one, to compare
two builds.
A benchmark reports; nothing here passes or fails.
"""
import argparse
import importlib
import os
import random
import resource
import sys
import time
from collections import Counter
from pathlib import Path

import yaml

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "python"))
from yaml_scalar_styles import documents  # noqa: E402
from yaml_shapes import SHAPES, Draws, held_shapes  # noqa: E402
from yaml_long_values import LONG_SCALAR_STYLES, config_map_stream, first_key_documents, long_scalar  # noqa: E402

LOADER = getattr(yaml, "CSafeLoader", yaml.SafeLoader)
SKIPPED_TREES = ("/proc", "/sys", "/dev")
SHOWN = 300
# A scalar that no longer fits its tag (`!!int` with nothing, a `!!timestamp` with no date)
# fails in the loader's constructors, which raise whatever Python raises there.
LOAD_ERRORS = Exception


def loaded(text):
    return list(yaml.load_all(text, Loader=LOADER))


def equal(before, after):
    """Whether two documents load to the same data; an alias that makes a
    node hold itself is no data the input held."""
    try:
        return before == after
    except RecursionError:
        return False


def compared(before, after):
    """'same' or 'changed' for each document loaded before; a restore with more
    documents changes the last, and a stream of none counts as one document."""
    outcomes = ["same" if index < len(after) and equal(document, after[index]) else "changed"
                for index, document in enumerate(before)] or ["same" if not after else "changed"]
    if len(after) > len(before):
        outcomes[-1] = "changed"
    return outcomes


class RoundTrip:
    """The module's compress and decompress, and what a text's documents load to after them."""

    def __init__(self, module):
        self.module = module

    def restored(self, text):
        return self.module.decompress(self.module.compress(text))

    def outcomes(self, text):
        """The documents of a text that loads as before and after, and each one's
        outcome; 'raised' for all where compress or decompress raised (the
        exception stands in place of the documents after)."""
        before = loaded(text)
        try:
            back = self.restored(text)
        except Exception as error:  # counted, so that one call that raises ends no sweep
            return before, error, ["raised"] * max(len(before), 1)
        try:
            after = loaded(back)
        except LOAD_ERRORS:
            return before, None, ["unparsable"] * max(len(before), 1)
        return before, after, compared(before, after)

    def still_fails(self, outcome, keeps):
        """A test of a smaller text: it loads, `keeps(text, documents)` holds, and its round trip still fails so."""
        def fails(text):
            try:
                before = loaded(text)
            except LOAD_ERRORS:
                return False
            return (before != [] and equal(before, before) and keeps(text, before)
                    and outcome in self.outcomes(text)[2])
        return fails


class AfterLine:
    """The round trip of a document printed after `head`, a line of another text."""

    def __init__(self, round_trip, head):
        self.round_trip = round_trip
        self.head = head

    def outcomes(self, text):
        before = loaded(text)
        try:
            back = self.round_trip.restored(self.head + text)
        except Exception as error:  # counted, as for any text
            return before, error, ["raised"] * max(len(before), 1)
        if not back.startswith(self.head):
            return before, back, ["changed"] * max(len(before), 1)
        try:
            after = loaded(back[len(self.head):])
        except LOAD_ERRORS:
            return before, None, ["unparsable"] * max(len(before), 1)
        return before, after, compared(before, after)


LINES_BEFORE = [("a prompt", "$ cat values.yaml\n"),
                ("a user's prompt", "me@box:~/k8s$ kubectl get configmap app -o yaml\n"),
                ("shell tracing", "+ cat values.yaml\n"),
                ("a second command", "$ ls\nvalues.yaml\n$ cat values.yaml\n"),
                ("a log line", "2024-01-01T00:00:00Z INFO rendered values\n")]


def real_yaml_files():
    for top, dirs, files in os.walk("/"):
        if top.startswith(SKIPPED_TREES) or "/build/" in top + "/" or "/.git" in top:
            dirs[:] = []
            continue
        for name in files:
            if name.endswith((".yml", ".yaml")):
                yield Path(top) / name
    yield from (ROOT / "tests" / "fixtures").rglob("*")


def readable_yaml(path):
    try:
        text = path.read_text(encoding="utf-8")
        loaded(text)
        return text
    except (OSError, LOAD_ERRORS):
        return None


def real_texts():
    files = {path.resolve() for path in real_yaml_files() if path.is_file()}
    return ((str(path), text) for path in sorted(files)
            if path.suffix in (".yml", ".yaml") or "yaml" in path.name
            if (text := readable_yaml(path)) is not None)


def show_failure(label, text, before, after, outcomes):
    first = next(index for index, outcome in enumerate(outcomes) if outcome != "same")
    if len(outcomes) == 1:
        print(f"  {outcomes[first]}: {label}: {text[:SHOWN]!r}")
    else:
        print(f"  {outcomes[first]}: {label}: document {first + 1} of {len(outcomes)}: "
              f"{before[first] if first < len(before) else None!r:.{SHOWN}}")
        if isinstance(after, list):
            print(f"    restored as: {after[first] if first < len(after) else None!r:.{SHOWN}}")
    if isinstance(after, Exception):
        print(f"    round trip raised {type(after).__name__}: {after}")


def report(round_trip, name, texts, show, note="", by_kind=False):
    """One family's line, and with `by_kind` one line for each kind (a text's
    label); the texts that failed, for --shrink."""
    started = time.perf_counter()
    counts, kinds, failing = Counter(), {}, []
    for label, text in texts:
        before, after, outcomes = round_trip.outcomes(text)
        counts.update(outcomes)
        kinds.setdefault(label, Counter()).update(outcomes)
        if set(outcomes) != {"same"}:
            failing.append((text, next(outcome for outcome in outcomes if outcome != "same")))
            if show > 0:
                show -= 1
                show_failure(label, text, before, after, outcomes)
    print(f"{name}: {counted(counts)} ({note}{time.perf_counter() - started:.1f} s)")
    for kind, kind_counts in kinds.items() if by_kind else ():
        print(f"  {kind}: {counted(kind_counts)}")
    return failing


def counted(counts):
    raised = f", {counts['raised']} raised" if counts["raised"] else ""
    return (f"{sum(counts.values())} documents, {counts['changed']} changed, "
            f"{counts['unparsable']} unparsable{raised}")


def shrunk(text, fails):
    """The text with lines, then words, taken off while it still fails; each
    line keeps its line ending, and of a line only words of letters and
    digits go, not its key, indicators, anchors or tags, so that what is left
    still reads as a document written by hand."""
    lines = text.splitlines(keepends=True)
    progress = True
    while progress:
        progress = False
        for size in (16, 4, 1):
            index = 0
            while index < len(lines):
                candidate = lines[:index] + lines[index + size:]
                if candidate and fails("".join(candidate)):
                    lines, progress = candidate, True
                else:
                    index += 1
        for index, line in enumerate(lines):
            body = line.rstrip("\r\n")
            words = body.split(" ")
            for word in range(len(words) - 1, -1, -1):
                fewer = words[:word] + words[word + 1:]
                candidate = lines[:index] + [" ".join(fewer) + line[len(body):]] + lines[index + 1:]
                if words[word].isalnum() and fails("".join(candidate)):
                    words, lines, progress = fewer, candidate, True
    return "".join(lines)


def holding(shape):
    """A test that a text holds this shape in documents of collections; with
    no shape, that it is any text."""
    if shape is None:
        return lambda text, documents: True
    return lambda text, documents: (shape in held_shapes(text)
                                    and all(isinstance(document, (dict, list)) for document in documents))


def print_shortest(round_trip, failing, shapes, tries=30):
    """For each shape, the texts that hold it with the fewest others and
    changed or no longer load, shrunk while they still hold it and fail: the
    one that holds the fewest other shapes, the shortest of those, with the
    shapes it holds."""
    for name, shape in shapes.items():
        keeps = holding(shape)
        texts = sorted(((text, outcome) for text, outcome in failing
                        if outcome != "raised" and keeps(text, loaded(text))),
                       key=lambda failed: len(held_shapes(failed[0])))[:tries]
        found = [shrunk(text, round_trip.still_fails(outcome, keeps)) for text, outcome in texts]
        if found:
            shortest = min(found, key=lambda text: (len(held_shapes(text)), len(text)))
            print(f"  shortest failing, {name} ({', '.join(sorted(held_shapes(shortest))) or 'no shape'}): "
                  f"{shortest!r}")


def labelled(texts):
    return ((f"#{index}", text) for index, text in enumerate(texts))


def long_scalar_texts(seed, count):
    """(style, text): `count` documents of each style, of 1 to 8 MiB."""
    rng = random.Random(seed)
    return [(style, long_scalar(rng, style, rng.randint(1 << 20, 8 << 20)))
            for style in LONG_SCALAR_STYLES for _ in range(count)]


def config_map_texts(seed, places):
    """(place, text): the ConfigMap at `places` places from a stream's start to its end."""
    rng = random.Random(seed)
    return [(f"at {place}/{places - 1}", config_map_stream(rng, rng.randint(1 << 20, 3 << 20), place / (places - 1)))
            for place in range(places)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--count", type=int, default=1500, help="documents of every scalar style")
    parser.add_argument("--shapes", type=int, default=2000, help="texts of the other shapes")
    parser.add_argument("--long-streams", type=int, default=60, help="streams past 2,000 lines")
    parser.add_argument("--large-streams", type=int, default=6, help="streams past 1 MiB")
    parser.add_argument("--long-scalars", type=int, default=2, help="documents of each style of one scalar past 1 MiB")
    parser.add_argument("--config-maps", type=int, default=20, help="places of a ConfigMap in streams past 1 MiB")
    parser.add_argument("--seed", type=int, default=94)
    parser.add_argument("--real", action="store_true")
    parser.add_argument("--show", type=int, default=0, help="print this many changed texts")
    parser.add_argument("--shrink", action="store_true", help="print the shortest texts that still fail, per shape")
    parser.add_argument("--module-path", help="a directory put first on sys.path to import the module from")
    parser.add_argument("--memory-limit", type=int, default=4096,
                        help="MiB of address space, past which a round trip raises MemoryError rather than "
                             "taking the machine's memory")
    args = parser.parse_args()
    resource.setrlimit(resource.RLIMIT_AS, (args.memory_limit << 20, args.memory_limit << 20))
    if args.module_path:
        sys.path.insert(0, args.module_path)
    module = importlib.import_module("zantibrel")
    print(f"module: {module.__file__}")
    round_trip = RoundTrip(module)
    generated = documents(args.seed, args.count)
    failing = report(round_trip, "generated", labelled(generated), args.show)
    if args.shrink:
        print_shortest(round_trip, failing, {"any shape": None})
    report(round_trip, "first keys in other shapes", first_key_documents(generated, args.seed), args.show,
           by_kind=True)
    for name, head in LINES_BEFORE:
        report(AfterLine(round_trip, head), f"after {name}", labelled(generated), args.show)
    draws = Draws(args.seed)
    shapes = draws.shapes(args.shapes)
    failing = report(round_trip, "shapes", labelled(shapes), args.show,
                     f"{len(shapes)} texts, {draws.skipped} draws that did not load skipped, ")
    if args.shrink:
        print_shortest(round_trip, failing, {"any shape": None, **{shape: shape for shape in SHAPES}})
    for name, streams in [("streams past 2,000 lines", draws.long_streams(args.long_streams)),
                          ("streams past 1 MiB", draws.large_streams(args.large_streams))]:
        report(round_trip, name, streams, args.show, f"{len(streams)} streams, ", by_kind=True)
    report(round_trip, "scalars longer than a chunk", long_scalar_texts(args.seed, args.long_scalars), args.show,
           by_kind=True)
    report(round_trip, "ConfigMaps with long scripts", config_map_texts(args.seed, args.config_maps), args.show)
    if args.real:
        report(round_trip, "real files", real_texts(), args.show)


if __name__ == "__main__":
    main()
