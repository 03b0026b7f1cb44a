"""Compress of one long line: how its time grows with the line's length.

    .venv/bin/python bench/long_lines.py [--sizes 64K,256K,1M] [--cases NAME,NAME] [--timeout 60] [--jobs 2]
                                         [--json results.json]

Each case is one line without line feeds, of 64 KB, 256 KB and 1 MB: a phrase
repeated (error lines, paths, key=value pairs, JSON records, stack frames), or
one of the real samples (tests/fixtures/real) repeated with its lines joined
by tabs or by blanks. For each size it prints the time of one compress per MB,
and, for a real sample, the time of the same text with its line feeds. Then
per case: how much more time four times the length costs (the goal is at most
about five times), and how many times the line costs what its lines cost (the
goal is at most twenty). Each size runs in a fresh interpreter; one that
passes --timeout is killed and shown as "> timeout", and the longer sizes of
that case are not run. A benchmark reports; nothing here passes or fails on a
time.
"""
import argparse
import concurrent.futures
import json
import math
import os
import subprocess
import sys
import time
from pathlib import Path

REAL_SAMPLES = Path(__file__).resolve().parents[1] / "tests" / "fixtures" / "real"
MB = 1 << 20
SIZES = {"64K": 64 << 10, "256K": 256 << 10, "1M": MB}
JOINERS = {"tabs": "\t", "blanks": " "}

# A phrase made for its place in the line, repeated as the line's words are.
PHRASES = {
    "error lines": lambda i: "parse error: at line 2, column 0 ",
    "coloured error lines": lambda i: "\x1b[1mparse error:\x1b[0m at line 2, column 0 ",
    "CI runner markers": lambda i: "step ::group:: and ##[group] ",
    "compiler errors": lambda i: f"src/main.c:{i % 900}:5: error: expected ';' before '}}' token ",
    "paths": lambda i: "/home/user/project/src/module/file.py ",
    "numbered paths": lambda i: f"/home/user/project/src/module_{i}/file_{i}.py ",
    "key=value": lambda i: 'level=error msg="connection refused" code=500 ',
    "numbered key=value": lambda i: f"ts={i} level=info req_id=r{i} took={i % 97}ms ",
    "JSON records": lambda i: '{"level":"error","msg":"connection refused","code":500} ',
    "numbered JSON records": lambda i: f'{{"time":"2024-01-15T10:30:{i % 60:02d}Z","level":"info","n":{i}}} ',
    "java frames": lambda i: "at com.example.service.Handler.process(Handler.java:42) ",
    "python frames": lambda i: 'File "/app/service/handler.py", line 42, in process ',
    "words": lambda i: f"w{i} ",
}


def real_sample_cases():
    files = sorted(p for p in REAL_SAMPLES.rglob("*") if p.is_file() and p.name != "README.md")
    return {f"{p.relative_to(REAL_SAMPLES)} {joiner}": (p, joiner) for p in files for joiner in JOINERS}


def repeated_to(piece, size):
    text = piece * (size // max(len(piece), 1) + 1)
    return text.encode()[:size].decode(errors="ignore")


def case_texts(name, size):
    """The case's one line, and for a real sample the same text with its line feeds."""
    if name in PHRASES:
        phrase = PHRASES[name]
        parts, length, i = [], 0, 0
        while length < size:
            parts.append(phrase(i))
            length += len(parts[-1])
            i += 1
        return "".join(parts).encode()[:size].decode(errors="ignore"), None
    path, joiner = real_sample_cases()[name]
    lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
    one_line = repeated_to(JOINERS[joiner].join(lines) + JOINERS[joiner], size)
    with_feeds = repeated_to("\n".join(lines) + "\n", size)
    return one_line, with_feeds


def time_compress(text):
    import zantibrel

    started = time.perf_counter()
    zantibrel.compress(text)
    once = time.perf_counter() - started
    if once > 0.2:
        return once
    return min([once] + [time_once(zantibrel, text) for _ in range(2)])


def time_once(module, text):
    started = time.perf_counter()
    module.compress(text)
    return time.perf_counter() - started


def measure(name, size):
    """Runs in the child: the seconds of the one line and of the text with its line feeds."""
    import zantibrel

    zantibrel.compress("warm up: loads the module's lazy statics\n" * 20)
    one_line, with_feeds = case_texts(name, size)
    result = {"line_s": time_compress(one_line)}
    if with_feeds is not None:
        result["feeds_s"] = time_compress(with_feeds)
    return result


def run_case(name, sizes, timeout):
    results = {}
    for label in sizes:
        try:
            child = subprocess.run([sys.executable, __file__, "--child", name, "--child-size", label],
                                   capture_output=True, text=True, timeout=timeout, check=False)
        except subprocess.TimeoutExpired:
            results[label] = None
            break
        if child.returncode != 0:
            raise SystemExit(f"{name} {label} failed:\n{child.stderr}")
        results[label] = json.loads(child.stdout)
    return name, results


def per_mb(seconds, label):
    return seconds / (SIZES[label] / MB)


def row(name, results, sizes, timeout):
    cells = [name]
    for label in sizes:
        r = results.get(label)
        cells.append(f"> {timeout:.0f} s" if label in results and r is None else "-" if r is None
                     else f"{per_mb(r['line_s'], label):.3f}")
    done = [label for label in sizes if results.get(label)]
    growth = "-"
    if len(done) >= 2:
        first, last = results[done[0]]["line_s"], results[done[-1]]["line_s"]
        # Each fourfold of the length, on average over the sizes run.
        steps = math.log(SIZES[done[-1]] / SIZES[done[0]], 4)
        growth = f"{(last / first) ** (1 / steps):.1f}" if first > 0 else "-"
    last = results.get(done[-1]) if done else None
    against_feeds = f"{last['line_s'] / last['feeds_s']:.1f}" if last and "feeds_s" in last else "-"
    feeds = f"{per_mb(last['feeds_s'], done[-1]):.3f}" if last and "feeds_s" in last else "-"
    return cells + [growth, feeds, against_feeds]


def print_table(lines):
    widths = [max(len(str(line[i])) for line in lines) for i in range(len(lines[0]))]
    for line in lines:
        print("  ".join(str(cell).ljust(width) for cell, width in zip(line, widths)), flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sizes", default="64K,256K,1M", help="comma-separated sizes among 64K, 256K, 1M")
    parser.add_argument("--cases", help="comma-separated case names (default: all)")
    parser.add_argument("--timeout", type=float, default=60.0, help="seconds a size may take before it is killed")
    parser.add_argument("--jobs", type=int, default=2, help="cases run at once")
    parser.add_argument("--json", help="also write every figure to this file")
    parser.add_argument("--child", help=argparse.SUPPRESS)
    parser.add_argument("--child-size", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.child:
        print(json.dumps(measure(args.child, SIZES[args.child_size])))
        return
    sizes = args.sizes.split(",")
    names = args.cases.split(",") if args.cases else list(PHRASES) + list(real_sample_cases())
    print(f"load average {os.getloadavg()[0]:.1f}; seconds per MB of one compress", flush=True)
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        done = dict(pool.map(lambda name: run_case(name, sizes, args.timeout), names))
    lines = [("case", *(f"{label} s/MB" for label in sizes), "time x per 4x length", "with feeds s/MB", "line / feeds")]
    lines += [row(name, done[name], sizes, args.timeout) for name in names]
    print_table(lines)
    if args.json:
        Path(args.json).write_text(json.dumps(done, indent=1))


if __name__ == "__main__":
    main()
