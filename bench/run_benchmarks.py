"""Benchmarks of the installed module on generated developer-tool output.

    .venv/bin/python bench/run_benchmarks.py [--sizes 1MB,100MB] [--seed 0] [--real-samples DIR]
    .venv/bin/python bench/run_benchmarks.py --input build.log

For every input size (or the given file of tool output) it measures, once on
one core and once on all cores, compress and decompress throughput, the peak
memory of the compress call relative to the input, and the output size
relative to the input, then the all-core speed-up over one core. Beside them
stands a plain line scan of the same bytes (counting line feeds), the
physical floor of any pass over the text, and compress time as a multiple of
it. Each measurement runs in a fresh interpreter so peak memory is its own.
Then the same figures, without peak memory, over the real tool output in
tests/fixtures/real, per tool and all together.
A benchmark reports; nothing here passes or fails on a time.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from added_peak import added_peak  # noqa: E402
from generate_corpus import generate, parse_size  # noqa: E402

SMALL_CALL_BYTES = 4096
SMALL_CALL_REPEATS = 200
REAL_SAMPLES = Path(__file__).resolve().parents[1] / "tests" / "fixtures" / "real"
REAL_SAMPLE_REPEATS = 20


def best_time(function, repeats):
    best = float("inf")
    for _ in range(repeats):
        started = time.perf_counter()
        function()
        best = min(best, time.perf_counter() - started)
    return best


def measure(path, repeats):
    """Runs in the child: every figure for one input file, as a dict."""
    import zantibrel

    text = Path(path).read_text(encoding="utf-8", errors="replace")
    data = text.encode()
    zantibrel.compress(text[:SMALL_CALL_BYTES])  # loads the module's lazy statics
    def timed_compress():
        started = time.perf_counter()
        return zantibrel.compress(text), time.perf_counter() - started

    (packed, compress_s), added = added_peak(timed_compress)
    if repeats > 1:
        compress_s = min(compress_s, best_time(lambda: zantibrel.compress(text), repeats - 1))
    decompress_s = best_time(lambda: zantibrel.decompress(packed), repeats)
    scan_s = best_time(lambda: data.count(b"\n"), max(repeats, 5))
    return {
        "bytes": len(data),
        "compress_s": compress_s,
        "decompress_s": decompress_s,
        "scan_s": scan_s,
        "peak_over_input": max(added, 0) / len(data),
        "output_over_input": len(packed.encode()) / len(data),
    }


def measure_small_call(text):
    """Runs in the child: the median time of a small compress after the first."""
    import zantibrel

    sample = text[:SMALL_CALL_BYTES]
    zantibrel.compress(sample)
    times = []
    for _ in range(SMALL_CALL_REPEATS):
        started = time.perf_counter()
        zantibrel.compress(sample)
        times.append(time.perf_counter() - started)
    return {"small_call_ms": statistics.median(times) * 1e3}


def run_child(args, one_core):
    command = [sys.executable, __file__] + args
    if one_core:
        command = ["taskset", "-c", "0"] + command
    result = subprocess.run(command, capture_output=True, text=True, check=False)
    if result.returncode != 0:
        raise SystemExit(f"benchmark child failed ({' '.join(command)}):\n{result.stderr}")
    return json.loads(result.stdout)


def mb_per_s(size, seconds):
    return size / seconds / 1e6 if seconds > 0 else float("inf")


def human_size(size):
    return f"{size / (1 << 20):.0f} MiB" if size >= 1 << 20 else f"{size / 1024:.0f} KiB"


def print_table(rows):
    header = ("input", "cores", "compress MB/s", "decompress MB/s", "line scan MB/s",
              "compress / scan", "peak mem / input", "output / input")
    lines = [header]
    for label, cores, r in rows:
        lines.append((
            label, cores,
            f"{mb_per_s(r['bytes'], r['compress_s']):.1f}",
            f"{mb_per_s(r['bytes'], r['decompress_s']):.1f}",
            f"{mb_per_s(r['bytes'], r['scan_s']):.0f}",
            f"{r['compress_s'] / r['scan_s']:.0f}x",
            f"{r['peak_over_input']:.2f}",
            f"{r['output_over_input']:.3f}",
        ))
    widths = [max(len(line[i]) for line in lines) for i in range(len(header))]
    for index, line in enumerate(lines):
        print("  ".join(cell.rjust(width) for cell, width in zip(line, widths)))
        if index == 0:
            print("  ".join("-" * width for width in widths))


def real_samples_by_tool(directory):
    """The texts of the real samples, per tool (the first folder below `directory`), and all of them."""
    by_tool = {}
    for path in sorted(Path(directory).rglob("*")):
        if path.is_file() and path.name != "README.md":
            tool = path.relative_to(directory).parts[0]
            by_tool.setdefault(tool, []).append(path.read_text(encoding="utf-8"))
    if by_tool:
        by_tool["all together"] = [text for texts in list(by_tool.values()) for text in texts]
    return by_tool


def measure_real_samples(directory):
    """Runs in the child: per tool, the best of a few passes over its samples, one call per file."""
    import zantibrel

    figures = {}
    for tool, texts in real_samples_by_tool(directory).items():
        packed = [zantibrel.compress(text) for text in texts]
        size = sum(len(text.encode()) for text in texts)
        figures[tool] = {
            "files": len(texts),
            "bytes": size,
            "compress_s": best_time(lambda: [zantibrel.compress(text) for text in texts], REAL_SAMPLE_REPEATS),
            "decompress_s": best_time(lambda: [zantibrel.decompress(p) for p in packed], REAL_SAMPLE_REPEATS),
            "output_over_input": sum(len(p.encode()) for p in packed) / size,
        }
    return figures


def report_real_samples(directory):
    """Prints the table of the real tool output, measured in a fresh interpreter."""
    if not real_samples_by_tool(directory):
        print(f"\nno real samples in {directory}: that table is left out.")
        return
    figures = run_child(["--real-child", str(directory)], False)
    header = ("tool", "files", "input", "compress MB/s", "decompress MB/s", "output / input")
    lines = [header] + [
        (tool, str(r["files"]), human_size(r["bytes"]),
         f"{mb_per_s(r['bytes'], r['compress_s']):.1f}",
         f"{mb_per_s(r['bytes'], r['decompress_s']):.1f}",
         f"{r['output_over_input']:.3f}")
        for tool, r in figures.items()
    ]
    print(f"\nreal tool output in {directory}, one call per file, best of {REAL_SAMPLE_REPEATS} passes")
    widths = [max(len(line[i]) for line in lines) for i in range(len(header))]
    for index, line in enumerate(lines):
        print("  ".join(cell.rjust(width) for cell, width in zip(line, widths)))
        if index == 0:
            print("  ".join("-" * width for width in widths))


def print_speed_ups(rows):
    """The all-core figures over the one-core figures of the same input."""
    by_input = {}
    for label, cores, r in rows:
        by_input.setdefault(label, {})[cores] = r
    for label, runs in by_input.items():
        if len(runs) < 2:
            continue
        one = runs["1"]
        many_cores, many = next((c, r) for c, r in runs.items() if c != "1")
        print(f"{label}: {many_cores} cores / 1 core: compress {one['compress_s'] / many['compress_s']:.2f}x, "
              f"decompress {one['decompress_s'] / many['decompress_s']:.2f}x")


def measure_rows(path, label, size, one_core_available, all_cores):
    # Small inputs are timed as the best of a few runs, large ones once.
    repeats = ["--repeats", "5" if size <= 8 << 20 else "1"]
    rows = []
    if one_core_available:
        rows.append((label, "1", run_child(["--child", str(path)] + repeats, True)))
    rows.append((label, str(all_cores), run_child(["--child", str(path)] + repeats, False)))
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sizes", default="1MB,100MB", help="comma-separated input sizes")
    parser.add_argument("--seed", type=int, default=0)
    parser.add_argument("--input", type=Path, help="measure this file of tool output instead of generated text")
    parser.add_argument("--child", help=argparse.SUPPRESS)
    parser.add_argument("--small-call", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("--repeats", type=int, default=1, help=argparse.SUPPRESS)
    parser.add_argument("--real-samples", type=Path, default=REAL_SAMPLES, help="directory of real tool output")
    parser.add_argument("--real-child", help=argparse.SUPPRESS)
    args = parser.parse_args()

    if args.real_child:
        print(json.dumps(measure_real_samples(Path(args.real_child))))
        return
    if args.child:
        if args.small_call:
            figures = measure_small_call(Path(args.child).read_text(encoding="utf-8", errors="replace"))
        else:
            figures = measure(args.child, args.repeats)
        print(json.dumps(figures))
        return

    one_core_available = shutil.which("taskset") is not None
    all_cores = len(os.sched_getaffinity(0))
    rows = []
    with tempfile.TemporaryDirectory() as scratch:
        if args.input:
            size = args.input.stat().st_size
            rows += measure_rows(args.input, f"{args.input.name} ({human_size(size)})", size, one_core_available,
                                 all_cores)
            small_path = args.input
        else:
            small_path = None
            for size in (parse_size(s) for s in args.sizes.split(",")):
                path = Path(scratch, f"corpus_{size}.log")
                path.write_text(generate(size, args.seed), encoding="utf-8")
                small_path = small_path or path
                rows += measure_rows(path, human_size(size), size, one_core_available, all_cores)
        small = run_child(["--child", str(small_path), "--small-call"], False)

    if args.input:
        print(f"{args.input}; throughput in MB/s of input (10^6 bytes)")
    else:
        print(f"generated developer-tool output, seed {args.seed}; throughput in MB/s of input (10^6 bytes)")
    print_table(rows)
    print()
    print_speed_ups(rows)
    print(f"{SMALL_CALL_BYTES // 1024} KiB compress call after the first: {small['small_call_ms']:.3f} ms "
          f"(median of {SMALL_CALL_REPEATS})")
    print("cores 1 = the same run pinned to one core with taskset -c 0; the module has no setting for its worker "
          "count, so its pool may still start a thread per core, all sharing that one core.")
    if not one_core_available:
        print("taskset is not installed: the one-core rows are left out.")
    print("peak mem / input = the rise of peak resident memory during the compress call over the input size, "
          "without the pages of code and libraries first mapped during it.")
    print("compress / scan = compress time as a multiple of counting the line feeds of the same bytes.")
    report_real_samples(args.real_samples)


if __name__ == "__main__":
    main()
