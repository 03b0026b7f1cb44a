"""Follower sweep: another tool's output after each real sample, and what of it comes back.

usage: .venv/bin/python bench/follower_sweep.py [--show K] [--kinds KIND,...] [--json FILE] [--driver PATH]

An agent or a CI step runs commands one after the other, so a tool's output is often followed by
another tool's. Each real sample (tests/fixtures/real) is followed by each short real-shaped output
below (a Python traceback, compiler errors with code frames, a pod table with a failing pod, a
pytest failure, a pretty JSON error body, a go test failure), joined three ways: straight on,
after the follower's own command line (`$ cmd`), and after a blank line.

For each follower, its lines that are readable alone are those that come back (in order, as
written or joined into a longer line that holds them: a JSON body written again in one line) from
the restore of the follower compressed alone; after a prompt, also from the follower with its
command line alone (a form that reads the prompt itself is the follower's own, not the sample's).
After a sample, such a line is unreadable where it is not found, in order, in the restore of sample
and follower together (the restore's last lines are searched: the follower stands at the end); a
line that comes back out of order is unreadable too.

Rows are per kind of first output: the plugin that claims the sample's last claimed slice,
compressed alone, as this tree's slice driver tells it (`cmake --build build/plain --target
zantibrel_slice_claims`), so that a build before a mend and one after have the same rows.

It asserts nothing: it is a lens, not a test. Run it with another build's python (or PYTHONPATH)
to measure that build.
"""
import argparse
import bisect
import itertools
import json
import subprocess
import sys
from collections import defaultdict
from pathlib import Path

import zantibrel

ROOT = Path(__file__).resolve().parents[1]
REAL = ROOT / "tests" / "fixtures" / "real"
DRIVER = ROOT / "build" / "plain" / "bench" / "slice_claims" / "zantibrel_slice_claims"

# name: (the command that printed it, its output)
FOLLOWERS = {
    "python traceback": (
        "python run.py",
        "Traceback (most recent call last):\n"
        '  File "/app/run.py", line 12, in <module>\n'
        "    main()\n"
        '  File "/app/run.py", line 8, in main\n'
        "    total = compute(items)\n"
        '  File "/app/calc.py", line 3, in compute\n'
        "    return sum(i.price for i in items) / len(items)\n"
        "ZeroDivisionError: division by zero\n"),
    "gcc code frame": (
        "gcc -Wall -c main.c",
        "main.c: In function 'main':\n"
        "main.c:3:5: error: 'x' undeclared (first use in this function)\n"
        "    3 |     x = 1;\n"
        "      |     ^\n"
        "main.c:3:5: note: each undeclared identifier is reported only once for each function it appears in\n"),
    "clang code frame": (
        "clang -c main.c",
        "main.c:3:5: error: use of undeclared identifier 'x'\n"
        "    x = 1;\n"
        "    ^\n"
        "1 error generated.\n"),
    "javac symbol": (
        "javac -d out src/shop/Cart.java src/shop/Item.java",
        "src/shop/Cart.java:14: error: cannot find symbol\n"
        "        return total + item.totl();\n"
        "                           ^\n"
        "  symbol:   method totl()\n"
        "  location: variable item of type Item\n"
        "1 error\n"),
    "cargo code frame": (
        "cargo build",
        "   Compiling calc v0.1.0 (/work/calc)\n"
        "error[E0308]: mismatched types\n"
        " --> src/main.rs:4:18\n"
        "  |\n"
        '4 |     let n: u32 = "five";\n'
        "  |            ---   ^^^^^^ expected `u32`, found `&str`\n"
        "  |            |\n"
        "  |            expected due to this\n"
        "\n"
        "For more information about this error, try `rustc --explain E0308`.\n"
        "error: could not compile `calc` (bin \"calc\") due to 1 previous error\n"),
    "pod table": (
        "kubectl get pods",
        "NAME                       READY   STATUS             RESTARTS      AGE\n"
        "api-7d9f8b6c5d-2xkqp       1/1     Running            0             12m\n"
        "worker-5c8d7f9b4-lm3nz     0/1     CrashLoopBackOff   6 (41s ago)   12m\n"),
    "pytest failure": (
        "pytest -q",
        "F.                                                                       [100%]\n"
        "=================================== FAILURES ===================================\n"
        "__________________________________ test_total __________________________________\n"
        "\n"
        "    def test_total():\n"
        ">       assert total([1, 2]) == 4\n"
        "E       assert 3 == 4\n"
        "E        +  where 3 = total([1, 2])\n"
        "\n"
        "tests/test_calc.py:5: AssertionError\n"
        "=========================== short test summary info ============================\n"
        "FAILED tests/test_calc.py::test_total - assert 3 == 4\n"
        "1 failed, 1 passed in 0.02s\n"),
    "json error body": (
        "curl -s http://localhost:8080/api/orders",
        "{\n"
        '  "error": {\n'
        '    "code": 503,\n'
        '    "message": "upstream connect error or disconnect/reset before headers",\n'
        '    "status": "UNAVAILABLE"\n'
        "  }\n"
        "}\n"),
    "go test failure": (
        "go test ./...",
        "--- FAIL: TestSum (0.00s)\n"
        "    sum_test.go:9: expected 5, got 4\n"
        "FAIL\n"
        "FAIL\texample.com/calc\t0.002s\n"
        "FAIL\n"),
}

JOINS = ("straight", "prompt", "blank")


def joined(sample, join, command, follower):
    text = sample if sample.endswith("\n") else sample + "\n"
    if join == "prompt":
        text += f"$ {command}\n"
    elif join == "blank":
        text += "\n"
    return text + follower


def lines_of(text):
    return [line.rstrip() for line in text.split("\n") if line.strip()]


def round_trip(text):
    return zantibrel.decompress(zantibrel.compress(text))


def matches(wanted, line):
    """A line comes back as written, or joined into a longer line that holds it (a JSON body written
    again in one line holds each of its members' lines, blanks aside)."""
    if wanted == line:
        return True
    squeezed = "".join(wanted.split())
    return len(squeezed) >= 8 and squeezed in "".join(line.split())


def kept_in_order(wanted, lines):
    """The longest run of `wanted`, in order, found among `lines`: the indexes of `wanted` kept. A
    restored line may hold several wanted lines in a row."""
    return {i for i, _ in found_in_order(wanted, lines)}


def found_in_order(wanted, lines, alike=None):
    """The longest run of `wanted`, in order, found among `lines`: per wanted line kept, in order, its
    index and the index of the line holding it. `alike(wanted_line, line)`, where given, names more
    lines that hold a wanted line."""
    # The longest chain of matching (wanted, line) pairs, rising in wanted and never falling in lines:
    # a longest rising run over the few pairs that match, each wanted line's lines taken last first.
    ends, end_nodes, nodes = [], [], []
    for i, at in enumerate(matching_lines(wanted, lines, alike)):
        for j in reversed(at):
            length = bisect.bisect_right(ends, j)
            nodes.append((i, j, end_nodes[length - 1] if length else None))
            if length == len(ends):
                ends.append(j)
                end_nodes.append(len(nodes) - 1)
            else:
                ends[length] = j
                end_nodes[length] = len(nodes) - 1
    found, node = [], end_nodes[-1] if end_nodes else None
    while node is not None:
        i, j, node = nodes[node]
        found.append((i, j))
    return found[::-1]


def matching_lines(wanted, lines, alike=None):
    """Per wanted line, the indexes of the lines that `matches` it (or are `alike` it), rising."""
    at_line = defaultdict(list)
    for j, line in enumerate(lines):
        at_line[line].append(j)
    squeezed = ["".join(line.split()) for line in lines]
    joined_all = "\0".join(squeezed)
    starts = list(itertools.accumulate((len(line) + 1 for line in squeezed[:-1]), initial=0))
    found = []
    for line in wanted:
        at = set(at_line.get(line, ()))
        piece = "".join(line.split())
        if len(piece) >= 8:
            start = joined_all.find(piece)
            while start >= 0:
                j = bisect.bisect_right(starts, start) - 1
                at.add(j)
                start = joined_all.find(piece, starts[j + 1]) if j + 1 < len(starts) else -1
        if alike:
            at.update(j for j, other in enumerate(lines) if alike(line, other))
        found.append(sorted(at))
    return found


def kinds_of(texts, driver):
    """Per text, the plugin that claims its last claimed slice, compressed alone ("none" for none),
    as the slice driver tells it."""
    process = subprocess.run([str(driver)], input="".join(json.dumps(text) + "\n" for text in texts),
                             capture_output=True, text=True, encoding="utf-8", check=True)
    kinds = []
    for reply in process.stdout.splitlines():
        claimed = [plugin for _, plugin in json.loads(reply).get("slices", []) if plugin]
        kinds.append(claimed[-1] if claimed else "none")
    return kinds


def samples():
    for path in sorted(p for p in REAL.rglob("*") if p.is_file() and p.name != "README.md"):
        yield str(path.relative_to(REAL)), path.read_text(encoding="utf-8", errors="replace")


def sweep(driver, kinds_wanted, show):
    # Per follower and join: its lines that come back from its compress alone. After a prompt, the
    # follower with its command line alone: a form that reads the prompt itself is the follower's.
    readable_alone = {}
    for name, (command, follower) in FOLLOWERS.items():
        wanted = lines_of(follower)
        for join in JOINS:
            alone = joined("", join, command, follower) if join == "prompt" else follower
            back = (kept_in_order(wanted, lines_of(round_trip(follower)))
                    & kept_in_order(wanted, lines_of(round_trip(alone))))
            readable_alone[name, join] = [wanted[i] for i in sorted(back)]
    rows = defaultdict(lambda: {join: [0, 0, 0] for join in JOINS})  # per join: cases, lines lost, cases losing
    by_follower = defaultdict(lambda: {join: [0, 0, 0] for join in JOINS})
    examples = []
    named = list(samples())
    for (sample_name, sample), kind in zip(named, kinds_of([sample for _, sample in named], driver)):
        if kinds_wanted and kind not in kinds_wanted:
            continue
        for name, (command, follower) in FOLLOWERS.items():
            for join in JOINS:
                wanted = readable_alone[name, join]
                restored = lines_of(round_trip(joined(sample, join, command, follower)))
                tail = restored[-(len(wanted) * 3 + 60):]
                lost = len(wanted) - len(kept_in_order(wanted, tail))
                for row in (rows[kind][join], by_follower[name][join]):
                    row[0] += 1
                    row[1] += lost
                    row[2] += 1 if lost else 0
                if lost and len(examples) < show:
                    examples.append((sample_name, name, join, lost, tail))
    return rows, by_follower, examples, readable_alone


def print_table(rows, heading):
    print(f"| {heading} | " + " | ".join(f"{join}: lines lost (pairs)" for join in JOINS) + " |")
    print("|---|" + "---|" * len(JOINS))
    totals = {join: [0, 0, 0] for join in JOINS}
    for kind in sorted(rows):
        cells = []
        for join in JOINS:
            cases, lost, losing = rows[kind][join]
            cells.append(f"{lost} ({losing}/{cases})")
            totals[join] = [a + b for a, b in zip(totals[join], rows[kind][join])]
        print(f"| {kind} | " + " | ".join(cells) + " |")
    print("| all | " + " | ".join(f"{t[1]} ({t[2]}/{t[0]})" for t in totals.values()) + " |")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--show", type=int, default=0, help="print the restored tails of the first K losing cases")
    parser.add_argument("--kinds", default="", help="only samples of these kinds (plugin names, comma-separated)")
    parser.add_argument("--json", help="also write the rows as JSON to FILE")
    parser.add_argument("--driver", default=str(DRIVER),
                        help="the slice driver that tells each sample's kind (this tree's build by default, "
                             "so that two builds measured have the same rows)")
    args = parser.parse_args()
    kinds = {kind for kind in args.kinds.split(",") if kind}
    rows, by_follower, examples, readable_alone = sweep(args.driver, kinds, args.show)
    print(f"module: {zantibrel.__file__}")
    print("follower lines readable alone (straight on, after a prompt): " + ", ".join(
        f"{name} {len(readable_alone[name, 'straight'])}, {len(readable_alone[name, 'prompt'])} of {len(lines_of(follower))}"
        for name, (_, follower) in FOLLOWERS.items()))
    print_table(rows, "first output's kind")
    print()
    print_table(by_follower, "follower")
    for sample_name, name, join, lost, tail in examples:
        print(f"\n--- {sample_name} + {name} ({join}): {lost} lost; the restore's last lines:")
        print("\n".join(tail))
    if args.json:
        Path(args.json).write_text(json.dumps(rows, indent=1, sort_keys=True))
    return 0


if __name__ == "__main__":
    sys.exit(main())
