"""Seconds of one compress on one core of texts the YAML reader is asked about
over and over: shapes whose held blank lines once made the slicer hand the
reader its paragraph again for each of them, and real shapes of YAML (a chart's
values files, a stream of workflows with `run: |` blocks) at 256 KB, 1 MB and 4 MB.

    .venv/bin/python bench/yaml_reading_cost.py [--module-path DIR] [--before DIR] [--timeout 300]

`--module-path DIR` measures the module built in DIR instead of the installed one;
`--before DIR` measures the module built in DIR too, in a column before it. Each
case runs in a child process held to one core, with a time limit past which it
reads "over N s". A benchmark reports; nothing here passes or fails.
"""
import argparse
import os
import random
import subprocess
import sys
import time

BLOCK_UNIT = 'k: >\n  a\n\\\n' + '   a\n\n' * 60 + '%YAML 1.2\n---\n"a\n\n b": c\n? a\n: b\n'
QUOTED_UNIT = '"a\n\n b"a\n\n b'
SIZES = {"256 KB": 256_000, "1 MB": 1_000_000, "4 MB": 4_000_000}
VALUE_WORDS = ["true", "false", "80", "nginx", '""', "{}", "[]", "IfNotPresent", "ClusterIP"]
SECTIONS = ["image", "service", "ingress", "resources", "autoscaling", "nodeSelector", "tolerations",
            "affinity", "podSecurityContext", "serviceAccount"]


def repeated(unit, size, head=""):
    return head + unit * max(1, (size - len(head)) // len(unit))


def values_file(rng, index):
    """A chart's values file: commented sections of nested settings, blank lines between some."""
    lines = [f"# Default values for chart{index}.", "# This is a YAML-formatted file.", ""]
    for section in rng.sample(SECTIONS, rng.randint(4, 9)):
        lines += [f"# -- Settings of the {section}", f"{section}:"]
        for key in range(rng.randint(2, 6)):
            lines.append(f"  # The {section} setting {key}")
            if rng.random() < 0.3:
                lines.append(f"  key{key}:")
                lines += [f"    sub{sub}: {rng.choice(VALUE_WORDS)}" for sub in range(rng.randint(1, 3))]
            else:
                lines.append(f"  key{key}: {rng.choice(VALUE_WORDS)}")
            if rng.random() < 0.3:
                lines.append("")
        lines.append("")
    return "\n".join(lines) + "\n"


def workflow(rng, index):
    """A CI workflow whose steps run `run: |` scripts holding blank lines."""
    lines = ["---", f"name: build{index}", "on:", "  push:", "    branches: [main]", "  pull_request:", "", "jobs:"]
    for job in range(rng.randint(1, 3)):
        lines += [f"  job{job}:", "    runs-on: ubuntu-latest", "    steps:", "      - uses: actions/checkout@v4"]
        for step in range(rng.randint(2, 5)):
            lines += [f"      - name: Step {step}", "        run: |"]
            for line in range(rng.randint(2, 8)):
                lines.append(f"          echo line {line} of step {step}")
                if rng.random() < 0.3:
                    lines.append("")
            lines.append("")
    return "\n".join(lines) + "\n"


def stream(make, size, seed=1):
    rng = random.Random(seed)
    parts, total = [], 0
    while total < size:
        parts.append(make(rng, len(parts)))
        total += len(parts[-1])
    return "".join(parts)


def unterminated(size):
    lines, total, index = ['msg: "unterminated\n'], 0, 0
    while total < size:
        lines.append(f"key{index}: value {index}\n\n")
        total += len(lines[-1])
        index += 1
    return "".join(lines)


CASES = [
    ("block scalar, directive, complex key", "100 KB", lambda: repeated(BLOCK_UNIT, 100_000)),
    ("block scalar, directive, complex key", "800 KB", lambda: repeated(BLOCK_UNIT, 800_000)),
    ("quoted over blank lines", "400 KB", lambda: repeated(QUOTED_UNIT, 400_000, "%YAML 1.2\n---\n")),
    ("quoted over blank lines", "1.6 MB", lambda: repeated(QUOTED_UNIT, 1_600_000, "%YAML 1.2\n---\n")),
    ("quoted over blank lines", "3.25 MB", lambda: repeated(QUOTED_UNIT, 3_250_000, "%YAML 1.2\n---\n")),
    ("unterminated quote, then entries", "550 KB", lambda: unterminated(550_000)),
    ("plain scalar over blank lines", "400 KB", lambda: repeated("  b\n\n", 400_000, "k: a\n")),
] + [(name, label, (lambda make=make, size=size: stream(make, size)))
     for name, make in [("values files", values_file), ("workflows", workflow)]
     for label, size in SIZES.items()]


def child(module_path, index):
    if module_path:
        sys.path.insert(0, module_path)
    import zantibrel
    text = CASES[index][2]()
    started = time.perf_counter()
    zantibrel.compress(text)
    print(time.perf_counter() - started)


def seconds(module_path, index, timeout):
    command = [sys.executable, __file__, "--child", str(index)] + (["--module-path", module_path] if module_path else [])
    cpu = min(os.sched_getaffinity(0))
    try:
        done = subprocess.run(command, capture_output=True, text=True, timeout=timeout, check=True,
                              preexec_fn=lambda: os.sched_setaffinity(0, {cpu}))
    except subprocess.TimeoutExpired:
        return f"over {timeout} s"
    return f"{float(done.stdout):.2f} s"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--module-path", help="a directory put first on sys.path to import the module from")
    parser.add_argument("--before", help="a directory of another build, measured in a column before")
    parser.add_argument("--timeout", type=int, default=300, help="seconds past which a case stops")
    parser.add_argument("--child", type=int, help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.child is not None:
        child(args.module_path, args.child)
        return
    builds = ([("before", args.before)] if args.before else []) + [("after" if args.before else "seconds",
                                                                     args.module_path)]
    print("| text | size | " + " | ".join(name for name, _ in builds) + " |")
    print("|---|---|" + "---|" * len(builds))
    for index, (name, size, _) in enumerate(CASES):
        cells = [seconds(path, index, args.timeout) for _, path in builds]
        print(f"| {name} | {size} | " + " | ".join(cells) + " |", flush=True)


if __name__ == "__main__":
    main()
