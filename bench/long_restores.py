"""Decompress of small results that restore tens or hundreds of millions of lines.

    .venv/bin/python bench/long_restores.py [--cases NAME,NAME]

Each result is a few hundred bytes: the result of compress("") with its tokens
replaced, as the memory tests build theirs. A tagged line of a restore that
ends every line with a line feed (or the code restore's run of blanks, or the
json restore's marker), then a repeat of bare CRLF line endings;
tagged lines rewritten one and all, longer or shorter; and CRLF lines alone,
whose carriage returns the rehydration drops itself. Each case runs in a fresh
interpreter and prints the time of the decompress call, the memory it added
at its peak (bench/added_peak.py) against the string it gave, and the load
average of the machine, which swings the times on a shared one.
A benchmark reports; nothing here passes or fails on a time.
"""
import argparse
import json
import os
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from added_peak import added_peak  # noqa: E402

LINES_AFTER_A_TAG = 300_000_000
TAGGED_LINES = 10_000_000
TAGS_ENDING_LINES = ["$PY|TB|x", "$ND|x", "$JEX|x", "$JST|x", "$JCB|x", "$DB|PG|x", "$DB|MY|x", "$SYS|x"]
# The code restore's run of blanks and the json restore's marker.
OTHER_MARKER_LINES = ["$S|4", "$JSON|x"]


def repeat(text, count):
    return {"Repeat": {"token": {"Text": text}, "count": count}}


def cases():
    """Each case's name and tokens."""
    millions_after, millions_tagged = LINES_AFTER_A_TAG // 10**6, TAGGED_LINES // 10**6
    listed = {f"{tag} + {millions_after}M CRLF": [{"Text": tag + "\n"}, repeat("\r\n", LINES_AFTER_A_TAG)]
              for tag in TAGS_ENDING_LINES + OTHER_MARKER_LINES}
    listed[f"{millions_tagged}M x $PY|TB|x CRLF (longer)"] = [repeat("$PY|TB|x\r\n", TAGGED_LINES)]
    listed[f"{millions_tagged}M x $XC|B|3|x|y (shorter)"] = [repeat("$XC|B|3|x|y\n", TAGGED_LINES)]
    listed[f"{millions_after}M CRLF alone"] = [repeat("\r\n", LINES_AFTER_A_TAG)]
    return listed


def measure(name):
    """Runs in the child: the figures of one case, as a dict."""
    import zantibrel

    result = json.loads(zantibrel.compress(""))
    result["tokens"] = cases()[name]
    packed = json.dumps(result)
    started = time.perf_counter()
    restored, added = added_peak(lambda: zantibrel.decompress(packed))
    seconds = time.perf_counter() - started
    return {"seconds": seconds, "added": added, "str_bytes": len(restored), "result_bytes": len(packed),
            "load": os.getloadavg()[0]}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cases", help="comma-separated case names (default: all)")
    parser.add_argument("--child", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.child:
        print(json.dumps(measure(args.child)))
        return
    names = args.cases.split(",") if args.cases else list(cases())
    header = ("case", "result", "seconds", "added MiB", "str MiB", "added / str", "load")
    lines = [header]
    for name in names:
        child = subprocess.run([sys.executable, __file__, "--child", name], capture_output=True, text=True,
                               check=False)
        if child.returncode != 0:
            raise SystemExit(f"case {name!r} failed:\n{child.stderr}")
        r = json.loads(child.stdout)
        lines.append((name, f"{r['result_bytes']} B", f"{r['seconds']:.2f}", f"{r['added'] / (1 << 20):.0f}",
                      f"{r['str_bytes'] / (1 << 20):.0f}", f"{r['added'] / r['str_bytes']:.2f}",
                      f"{r['load']:.1f}"))
    widths = [max(len(line[i]) for line in lines) for i in range(len(header))]
    for index, line in enumerate(lines):
        print("  ".join(cell.rjust(width) for cell, width in zip(line, widths)))
        if index == 0:
            print("  ".join("-" * width for width in widths))
    print("added = the rise of peak resident memory during the decompress call (bench/added_peak.py); "
          "the issue's bound is twice the str (one byte a character here) plus 64 MiB.")


if __name__ == "__main__":
    main()
