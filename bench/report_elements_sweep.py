"""Report elements sweep: every element of a JUnit XML report, kept or counted once the report is summarised.

usage: .venv/bin/python bench/report_elements_sweep.py [--seeds N] [--show K] [--driver PATH]

Every JUnit report of bench/ (bench/junit_reports.py: surefire, go-junit-report, gotestsum, pytest with
properties and captured output; bench/tool_failures.py's junit shapes: jest-junit, pytest's subtests,
PHPUnit's nested suites) and of tests/fixtures goes through bench/slice_claims (the library's pipeline,
its batch mode: one process for all texts) alone, after its command line and inside a failing GitHub
Actions step. Each element of the report, read here with Python's own XML reader, must come back or be
covered by a count that names its kind:
  kept      every element of a report that comes back as written, an element whose text comes back (each of its lines in the restored text), a property
            whose `name=value` a `JUNIT|PROPS|` line states
  counted   one the restored text's counts of its kind cover: `tests=` a <testcase>, `suites=` a
            <testsuite>, `failures=`, `errors=`, `skipped=` theirs, `(N properties omitted)` a <property>,
            `(N captured outputs omitted)` a <system-out> or <system-err>
  unsaid    neither (goal 0)
Elements that hold only other elements and that no count names (<testsuites>, <properties>) are the
report's frame, not counted.
It asserts nothing: it is a lens; tests/python/test_report_elements_sweep.py holds its goal.
`--driver` names another build's slice_claims to compare.
"""
import argparse
import random
import re
import sys
from collections import Counter, defaultdict
from pathlib import Path
from xml.etree import ElementTree

BENCH = Path(__file__).resolve().parent
ROOT = BENCH.parent
sys.path.insert(0, str(BENCH))
sys.path.insert(0, str(ROOT / "tests" / "python"))
import junit_reports  # noqa: E402
import tool_failures  # noqa: E402
import uncounted_sweep  # noqa: E402
from tool_runs import RUNNER_STAMP, placed  # noqa: E402

PLACES = ("alone", "after its command", "in a GitHub Actions step")
FIXTURES = ROOT / "tests" / "fixtures"
# The count of the restored text that names each kind of element.
COUNTS = {"testcase": r"\btests=(\d+)", "testsuite": r"\bsuites=(\d+)", "failure": r"\bfailures=(\d+)",
          "error": r"\berrors=(\d+)", "skipped": r"\bskipped=(\d+)", "property": r"\((\d+) propert(?:y|ies) omitted\)",
          "captured output": r"\((\d+) captured outputs? omitted\)"}
# Kinds of element one count names together.
KIND = {"system-out": "captured output", "system-err": "captured output"}
COUNTS = {kind: re.compile(pattern) for kind, pattern in COUNTS.items()}
PROPS_LINE = "JUNIT|PROPS|"
XML_DECLARATION = re.compile(r"<\?xml[^>]*\?>")


def reports():
    """(name, lines) of every JUnit report: bench/'s shapes by seed, and the fixtures that hold one."""
    shapes = dict(junit_reports.SHAPES, **{name: shape for name, shape in tool_failures.SHAPES.items()
                                           if name.startswith("junit")})
    for name, shape in shapes.items():
        yield name, lambda seed, shape=shape, name=name: shape(random.Random(f"{name} {seed}"))
    for path in sorted(FIXTURES.rglob("*.xml")):
        text = path.read_text(encoding="utf-8", errors="replace")
        if "<testcase" in text:
            yield str(path.relative_to(FIXTURES)), lambda seed, text=text: text.removesuffix("\n").split("\n")


def documents(text):
    """The root elements of a text of one or more XML documents, each opened by its declaration or not."""
    starts = [found.start() for found in XML_DECLARATION.finditer(text)] or [text.find("<")]
    return [ElementTree.fromstring(text[start:end]) for start, end in zip(starts, starts[1:] + [len(text)])]


def is_frame(element):
    """An element that holds only other elements, whose kind no count names (<testsuites>, <properties>)."""
    return len(element) > 0 and not (element.text or "").strip() and element.tag not in COUNTS


def comes_back(element, back):
    """Whether the element's text comes back: every line of it, as written, in the restored text."""
    lines = [line.strip() for line in (element.text or "").split("\n") if line.strip()]
    return bool(lines) and all(line in back for line in lines)


def stated_properties(back_lines):
    return {pair for line in back_lines if line.startswith(PROPS_LINE) for pair in line[len(PROPS_LINE):].split(" ")}


def account(report_lines, back):
    """Per kind of element: (elements, kept, counted, unsaid) of one report against its restored text."""
    back_lines = [RUNNER_STAMP.sub("", line) for line in back.split("\n")]
    back = "\n".join(back_lines)
    properties = stated_properties(back_lines)
    elements = [element for root in documents("\n".join(report_lines)) for element in root.iter() if not is_frame(element)]
    whole = all(line.strip() in back for line in report_lines)
    rows = defaultdict(Counter)
    for element in elements:
        row = rows[KIND.get(element.tag, element.tag)]
        row["elements"] += 1
        pair = f"{element.get('name')}={element.get('value')}"
        if whole or comes_back(element, back) or (element.tag == "property" and pair in properties):
            row["kept"] += 1
    for kind, row in rows.items():
        told = sum(int(found[1]) for found in COUNTS[kind].finditer(back)) if kind in COUNTS else 0
        left = row["elements"] - row["kept"]
        row["counted"] = min(left, told)
        row["unsaid"] = left - row["counted"]
    return rows


def texts(seeds, places=PLACES):
    """(report, place, the report's lines, the text placed) for every report, seed and place."""
    for name, make in reports():
        for seed in seeds:
            lines = make(seed)
            for place in places:
                yield name, place, lines, placed(lines, place, "cat build/test-results/junit.xml")


def tally(driver, seeds):
    """Per kind of element, its columns over every report and place; and the (report, place, kind) unsaid."""
    made = list(texts(seeds))
    totals = defaultdict(Counter)
    unsaid = []
    replies = uncounted_sweep.sweep(driver, ((name, place, text) for name, place, _, text in made))
    for (name, place, lines, _), (_, _, reply) in zip(made, replies):
        for kind, row in account(lines, reply["restored"]).items():
            totals[kind].update(row)
            if row["unsaid"]:
                unsaid.append((name, place, kind, row["unsaid"]))
    return totals, unsaid


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seeds", type=int, default=3, help="texts per shape and place (default 3)")
    parser.add_argument("--show", type=int, default=0, help="print K reports with elements unsaid")
    parser.add_argument("--driver", type=Path, default=None, help="another build's slice reader (default: build/plain's)")
    args = parser.parse_args()
    driver = args.driver or uncounted_sweep.built_driver()
    if driver is None:
        sys.exit("build/plain holds no slice reader: configure it with ZANTIBREL_BUILD_TESTS=ON")
    totals, unsaid = tally(driver, range(args.seeds))
    columns = ("elements", "kept", "counted", "unsaid")
    print(f"{'element':14s}" + "".join(f"{column:>10s}" for column in columns))
    for kind, row in sorted(totals.items()):
        print(f"{kind:14s}" + "".join(f"{row[column]:>10d}" for column in columns))
    for case in unsaid[: args.show]:
        print("    ", case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
