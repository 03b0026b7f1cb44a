#!/usr/bin/env python3
"""Compress throughput on a large mixed log, on one processor and on all of them.

    .venv/bin/python bench/parallel_throughput.py [--size-mb 100] [--runs 3]

A benchmark, not a test: it prints numbers and asserts nothing.

Every measurement runs in a child process whose processor affinity is set
before the module is loaded. The worker pool sizes itself from the processors
the process may run on, so a child allowed one processor compresses with one
worker, and a child allowed all of them with one worker per processor. The
child reports the best of its runs and its peak resident memory.
"""
import argparse
import json
import os
import random
import resource
import subprocess
import sys
import tempfile
import time

SEED = 20260314


def app_log_lines(rng, clock):
    level = rng.choice(["INFO", "INFO", "INFO", "DEBUG", "WARN", "ERROR"])
    service = rng.choice(["OrderService", "PaymentGateway", "InventorySync", "AuthFilter"])
    return [
        f"2026-03-14T{clock // 3600 % 24:02d}:{clock // 60 % 60:02d}:{clock % 60:02d}.{rng.randrange(1000):03d}Z "
        f"{level:<5} [http-nio-8080-exec-{rng.randrange(1, 40)}] c.e.shop.{service} - "
        f"request {rng.randrange(10**6)} for user {rng.randrange(5000)} took {rng.randrange(1, 900)} ms"
    ]


def build_lines(rng, _clock):
    module = rng.choice(["net", "storage", "parser", "scheduler", "ui"])
    unit = f"src/{module}/{rng.choice(['core', 'util', 'io', 'codec'])}_{rng.randrange(60)}.c"
    lines = [
        f"/usr/bin/gcc -O2 -g -Wall -Wextra -Iinclude -I/home/ci/work/project/third_party/include "
        f"-DNDEBUG -c {unit} -o build/{module}/{rng.randrange(60)}.o"
    ]
    if rng.random() < 0.3:
        lines.append(
            f"{unit}:{rng.randrange(1, 2000)}:{rng.randrange(1, 80)}: warning: unused variable "
            f"'tmp{rng.randrange(20)}' [-Wunused-variable]"
        )
    return lines


def stack_trace_lines(rng, _clock):
    lines = [
        f"Exception in thread \"worker-{rng.randrange(16)}\" java.lang.IllegalStateException: "
        f"queue {rng.randrange(100)} closed"
    ]
    for depth in range(rng.randrange(4, 14)):
        cls = rng.choice(["Dispatcher", "QueueReader", "RetryPolicy", "Scheduler", "Worker"])
        lines.append(f"\tat com.example.jobs.{cls}.step{depth}({cls}.java:{rng.randrange(20, 400)})")
    return lines


def access_log_lines(rng, _clock):
    path = rng.choice(["/api/v1/orders", "/api/v1/items", "/health", "/static/app.js", "/api/v1/users"])
    return [
        f"10.0.{rng.randrange(8)}.{rng.randrange(256)} - - [14/Mar/2026:09:{rng.randrange(60):02d}:"
        f"{rng.randrange(60):02d} +0000] \"GET {path}/{rng.randrange(10**5)} HTTP/1.1\" "
        f"{rng.choice([200, 200, 200, 304, 404, 500])} {rng.randrange(100, 90000)} \"-\" \"curl/8.5.0\""
    ]


def test_run_lines(rng, _clock):
    outcome = rng.choice(["PASSED", "PASSED", "PASSED", "FAILED", "SKIPPED"])
    return [f"tests/test_{rng.choice(['orders', 'cart', 'auth'])}.py::test_case_{rng.randrange(400)} {outcome}"]


def heartbeat_lines(_rng, _clock):
    return ["heartbeat: all 12 workers alive, queue depth nominal"]


SECTIONS = [
    (app_log_lines, 40),
    (access_log_lines, 20),
    (build_lines, 12),
    (test_run_lines, 10),
    (stack_trace_lines, 3),
    (heartbeat_lines, 5),
]


def generate_log(size_bytes):
    rng = random.Random(SEED)
    makers = [maker for maker, _ in SECTIONS]
    weights = [weight for _, weight in SECTIONS]
    parts, total, clock = [], 0, 0
    while total < size_bytes:
        maker = rng.choices(makers, weights)[0]
        block = [line for _ in range(rng.randrange(5, 60)) for line in maker(rng, clock)]
        clock += rng.randrange(1, 30)
        text = "\n".join(block) + "\n\n"
        parts.append(text)
        total += len(text)
    return "".join(parts)


def measure(path, runs):
    """In the child: compress the file `runs` times; print one JSON line."""
    import zantibrel  # loaded only now, after the affinity is set

    with open(path, encoding="utf-8") as f:
        text = f.read()
    size = len(text.encode())
    best, out_size = None, 0
    for _ in range(runs):
        started = time.perf_counter()
        out = zantibrel.compress(text)
        elapsed = time.perf_counter() - started
        best = elapsed if best is None else min(best, elapsed)
        out_size = len(out.encode())
    peak_kib = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print(json.dumps({"bytes": size, "seconds": best, "output_bytes": out_size, "peak_kib": peak_kib}))


def run_child(path, runs, cpus):
    def restrict():
        os.sched_setaffinity(0, cpus)

    done = subprocess.run(
        [sys.executable, __file__, "--child", path, "--runs", str(runs)],
        preexec_fn=restrict, check=True, capture_output=True, text=True,
    )
    return json.loads(done.stdout.strip().splitlines()[-1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--size-mb", type=float, default=100.0)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--child", metavar="PATH", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.child:
        measure(args.child, args.runs)
        return

    allowed = sorted(os.sched_getaffinity(0))
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "mixed.log")
        with open(path, "w", encoding="utf-8") as f:
            f.write(generate_log(int(args.size_mb * 1024 * 1024)))
        print(f"input: {os.path.getsize(path) / 1e6:.1f} MB mixed log, best of {args.runs} runs")
        for label, cpus in [("1 processor", {allowed[0]}), (f"{len(allowed)} processors", set(allowed))]:
            r = run_child(path, args.runs, cpus)
            print(
                f"{label:>14}: {r['bytes'] / r['seconds'] / 1e6:8.1f} MB/s  ({r['seconds']:.2f} s)  "
                f"output {r['output_bytes'] / r['bytes']:.1%} of input  peak RSS {r['peak_kib'] / 1024:.0f} MiB"
            )


if __name__ == "__main__":
    main()
