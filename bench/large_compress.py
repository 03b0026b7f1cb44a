"""Compress of large inputs of few shapes: the memory each call adds per
input byte, and how soon Ctrl-C ends a call on one long line.

    .venv/bin/python bench/large_compress.py [--cases NAME,NAME] [--stops NAME,NAME] [--stop-after 1.0]

Memory: each case runs in a fresh interpreter and prints the memory the
compress call added at its peak (bench/added_peak.py), that figure per input
byte, and the bound it is held to (three times the input and 100 MiB), then
the worst ratio over the cases run.
Ctrl-C: each case runs in a fresh interpreter, which sends itself SIGINT a
while after the call began and prints how long after the signal the call
raised KeyboardInterrupt, and how long the whole call would have taken.
A benchmark reports; nothing here passes or fails on a time.
"""
import argparse
import json
import os
import signal
import subprocess
import sys
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from added_peak import added_peak  # noqa: E402

MIB = 1 << 20


def json_object_line(keys, first_members=""):
    return "{" + first_members + ",".join(f'"k{i}":{i}' for i in range(keys)) + "}"


def long_key_object_among_lines(keys, lines):
    # Keys long enough to become dictionary entries, on a line amid short
    # ones: the call has several chunks, one of which holds the entries.
    before = "".join(f"line {i} ok\n" for i in range(lines // 2))
    after = "".join(f"line {i} ok\n" for i in range(lines // 2, lines))
    return before + "{" + ",".join(f'"key_name_{i:07d}":{i}' for i in range(keys)) + "}\n" + after


def path_lines(count):
    return "".join(f"/usr/lib/x{i:07d}/a.so\n" for i in range(count))


def table_lines(count):
    return "".join(f'[table{i}]\nkey = "value{i}"\n' for i in range(count))


def hex_word_lines(count):
    return "".join(f"0x{i * 2654435761 % (1 << 64):016x}\n" for i in range(count))


def compiler_warning_lines(count):
    return "".join(
        f"src/dir{i}/file{i}.c:{i % 900}:5: warning: unused variable \u2018v{i}\u2019 [-Wunused-variable]\n"
        for i in range(count)
    )


def yaml_key_lines(count):
    return "".join(f"key{i}: value{i}\n" for i in range(count))


def check_mark_lines(count):
    return "".join(f"  \u2713 renders item {i} correctly ({i % 97} ms)\n" for i in range(count))


def wide_character_lines(count):
    return "".join(f"step {i}: done \U0001F600 in {i % 97} ms\n" for i in range(count))


# Each case's name and the text it compresses, made in the child.
MEMORY_CASES = {
    "3M unique path lines": lambda: path_lines(3_000_000),
    "1.5M unique path lines": lambda: path_lines(1_500_000),
    # Millions of dictionary entries: what each stored entry keeps decides the slope.
    "5M unique path lines (110 MB)": lambda: path_lines(5_000_000),
    "one-line object of 1M keys": lambda: json_object_line(1_000_000),
    # Members the log readers start from, before the many others.
    "one-line log record of 1M keys": lambda: json_object_line(1_000_000, '"message":"hello",'),
    "one-line access record of 1M keys": lambda: json_object_line(1_000_000, '"method":"GET","status":200,'),
    # One line whose members become millions of dictionary entries, and
    # one of as many members kept as written: what the line's slice and the
    # document's writer hold per member decides the slope.
    "one-line object of 5M long keys (128 MB)": lambda: (
        "{" + ",".join(f'"key_name_{i:07d}":{i}' for i in range(5_000_000)) + "}"
    ),
    "one-line object of 5M short keys (89 MB)": lambda: json_object_line(5_000_000, '"message":"hello",'),
    "one-line log record with a payload of 1M keys": lambda: (
        '{"logName":"x","jsonPayload":' + json_object_line(1_000_000, '"message":"m",') + "}"
    ),
    "one-line log record with an array of 1M numbers": lambda: (
        '{"message":"m","data":[' + ",".join(str(i) for i in range(1_000_000)) + "]}"
    ),
    "one line of short paths (20 MB)": lambda: "a/b:" * 5_000_000,
    # A chunk that hands millions of entries to the call's dictionary.
    "a line of 3M long keys amid 20000 short lines (76 MB)": lambda: long_key_object_among_lines(3_000_000, 20_000),
    "a line of 5M long keys amid 20000 short lines (128 MB)": lambda: long_key_object_among_lines(5_000_000, 20_000),
    # Short distinct lines, each listed while the repeats are decided; lines
    # whose paths a compaction made entries of and then gave back as written.
    "2M short distinct TOML tables (67 MB)": lambda: table_lines(2_000_000),
    "2M hex words (36 MB)": lambda: hex_word_lines(2_000_000),
    "10M short distinct path lines (114 MB)": lambda: "".join(f"/u/x{i:07d}\n" for i in range(10_000_000)),
    "1M compiler warnings on distinct files (88 MB)": lambda: compiler_warning_lines(1_000_000),
    # Results that are not all ASCII, whose str takes two or four bytes a
    # character (a character past U+FFFF makes it four for every one).
    "1M test lines with a check mark (42 MB)": lambda: check_mark_lines(1_000_000),
    "1M lines with a character past U+FFFF (30 MB)": lambda: wide_character_lines(1_000_000),
    # Chunks whose working memory (parse trees, their own entries) is freed
    # among the tokens and entries the call keeps.
    "2M YAML key lines (46 MB)": lambda: yaml_key_lines(2_000_000),
}
STOP_CASES = {
    "one line of short paths (20 MB)": lambda: "a/b:" * 5_000_000,
    "one-line object of 3.3M keys (55 MB)": lambda: json_object_line(3_300_000),
    "3M unique path lines": lambda: path_lines(3_000_000),
    # A compiler's warnings over distinct files: the path legend's rewrite.
    "3M gcc warning lines (260 MB)": lambda: compiler_warning_lines(3_000_000),
    # Slices the YAML reader reads whole, a few hundred KiB each.
    "3M YAML key lines (69 MB)": lambda: yaml_key_lines(3_000_000),
    # Work before the chunks and between the detects of one slice.
    "one line of placeholders (38 MB)": lambda: "$P1 $M2 " * 5_000_000,
    "one line of words (68 MB)": lambda: " ".join(f"w{i}" for i in range(8_000_000)),
    # One path-like token as long as the line: a single pattern search of it.
    "one line of 10M dots (10 MB)": lambda: "." * 10_000_000,
}


def measure_memory(name):
    import zantibrel

    text = MEMORY_CASES[name]()
    zantibrel.compress(text[:4096])  # loads the module's lazy statics
    _, added = added_peak(lambda: zantibrel.compress(text))
    return {"added": added, "size": len(text.encode())}


def measure_stop(name, stop_after):
    import zantibrel

    text = STOP_CASES[name]()
    zantibrel.compress(text[:4096])
    started = time.perf_counter()
    zantibrel.compress(text)
    whole = time.perf_counter() - started
    sent = []

    def interrupt():
        sent.append(time.perf_counter())
        os.kill(os.getpid(), signal.SIGINT)

    timer = threading.Timer(stop_after, interrupt)
    timer.start()
    latency = None
    try:
        zantibrel.compress(text)
        timer.cancel()
        # A signal sent as the call returned is taken here, not counted.
        time.sleep(0.2)
    except KeyboardInterrupt:
        if timer.is_alive() or not sent:
            raise
        latency = time.perf_counter() - sent[0]
    return {"whole": whole, "latency": latency}


def run_child(*args):
    child = subprocess.run([sys.executable, __file__, *args], capture_output=True, text=True, check=False)
    if child.returncode != 0:
        raise SystemExit(f"{args} failed:\n{child.stderr}")
    return json.loads(child.stdout)


def print_table(lines):
    widths = [max(len(str(line[i])) for line in lines) for i in range(len(lines[0]))]
    for line in lines:
        print("  ".join(str(cell).ljust(width) for cell, width in zip(line, widths)))


def report_memory(names):
    lines = [("case", "input MiB", "added MiB", "added / input", "bound MiB")]
    worst = 0.0
    for name in names:
        r = run_child("--memory-child", name)
        ratio = r["added"] / r["size"]
        worst = max(worst, ratio)
        lines.append((name, f"{r['size'] / MIB:.1f}", f"{r['added'] / MIB:.0f}", f"{ratio:.2f}",
                      f"{(3 * r['size'] + 100 * MIB) / MIB:.0f}"))
    print_table(lines)
    print(f"worst compress memory per input byte: {worst:.2f}")


def report_stops(names, stop_after):
    lines = [("case", "whole call s", "SIGINT after s", "raised after SIGINT s")]
    for name in names:
        r = run_child("--stop-child", name, "--stop-after", str(stop_after))
        latency = "returned first" if r["latency"] is None else f"{r['latency']:.3f}"
        lines.append((name, f"{r['whole']:.2f}", f"{stop_after:.2f}", latency))
    print_table(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cases", help="comma-separated memory case names (default: all; 'none' for none)")
    parser.add_argument("--stops", help="comma-separated Ctrl-C case names (default: all; 'none' for none)")
    parser.add_argument("--stop-after", type=float, default=1.0, help="seconds into the call SIGINT is sent")
    parser.add_argument("--memory-child", help=argparse.SUPPRESS)
    parser.add_argument("--stop-child", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.memory_child:
        print(json.dumps(measure_memory(args.memory_child)))
        return
    if args.stop_child:
        print(json.dumps(measure_stop(args.stop_child, args.stop_after)))
        return
    chosen = {"cases": MEMORY_CASES, "stops": STOP_CASES}
    names = {key: [] if getattr(args, key) == "none" else getattr(args, key).split(",") if getattr(args, key)
             else list(cases) for key, cases in chosen.items()}
    print(f"load average {os.getloadavg()[0]:.1f}")
    if names["cases"]:
        report_memory(names["cases"])
    if names["stops"]:
        report_stops(names["stops"], args.stop_after)


if __name__ == "__main__":
    main()
