"""Cost of the first call of a process, and of a small call after it.

Each run is a fresh interpreter: it times `import zantibrel` plus the first
compress of 16 KB of real tool output, then a later compress of the same
text, then each 4 KiB piece of the samples laid end to end, after warming up. Prints the
medians over the runs.
"""

import argparse
import json
import pathlib
import statistics
import subprocess
import sys

REAL = pathlib.Path(__file__).resolve().parent.parent / "tests" / "fixtures" / "real"

CHILD = r"""
import json, sys, time
texts = json.loads(sys.stdin.read())
first, pieces = texts["first"], texts["pieces"]
t0 = time.perf_counter()
import zantibrel
zantibrel.compress(first)
t1 = time.perf_counter()
later = []
for _ in range(5):
    s = time.perf_counter(); zantibrel.compress(first); later.append(time.perf_counter() - s)
for p in pieces:
    zantibrel.compress(p)
def once(p):
    s = time.perf_counter(); zantibrel.compress(p); return time.perf_counter() - s
small = sorted(min(once(p) for _ in range(5)) for p in pieces)
print(json.dumps({"first": t1 - t0, "later": sorted(later)[2], "small": small[len(small) // 2]}))
"""


def real_texts():
    files = sorted(p for p in REAL.rglob("*") if p.is_file() and p.name != "README.md")
    return [p.read_bytes().decode("utf-8", "replace") for p in files]


def cut(data, size):
    return data[:size].decode("utf-8", "ignore")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    texts = real_texts()
    whole = "".join(texts).encode("utf-8")
    first = cut(whole, 16 * 1024)
    pieces = [cut(whole[at:], 4096) for at in range(0, len(whole) - 4096, 4096)]
    payload = json.dumps({"first": first, "pieces": pieces})
    runs = []
    for _ in range(args.runs):
        out = subprocess.run([sys.executable, "-c", CHILD], input=payload, capture_output=True, text=True, check=True)
        runs.append(json.loads(out.stdout))
    med = {k: statistics.median(r[k] for r in runs) * 1000 for k in ("first", "later", "small")}
    print(f"import + first compress of 16 KB: {med['first']:.2f} ms")
    print(f"later compress of the same 16 KB: {med['later']:.2f} ms")
    print(f"extra cost of the first call:     {med['first'] - med['later']:.2f} ms")
    print(f"4 KiB real piece after the first (median of {len(pieces)} pieces, best of 5): {med['small']:.3f} ms")


if __name__ == "__main__":
    main()
