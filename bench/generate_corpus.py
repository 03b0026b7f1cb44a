"""Seeded generator of mixed developer-tool output for benchmarks.

The text interleaves blocks of the kinds of output the library is fed: build
logs with compiler warnings and errors, test runs, stack traces,
version-control output, web access logs, JSON lines and plain system logs.
The same seed and size always give the same text.

    python bench/generate_corpus.py --size 1MB --seed 7 > sample.log
"""
import argparse
import random
import sys

MODULES = ["core", "net", "storage", "parser", "ui", "auth", "billing", "search", "cache", "scheduler"]
FILES = ["main", "handler", "client", "server", "config", "utils", "model", "router", "worker", "codec"]
FUNCS = ["parse", "connect", "flush", "render", "load", "dispatch", "encode", "decode", "retry", "resolve"]
WORDS = ["request", "session", "buffer", "queue", "index", "token", "record", "frame", "packet", "entry"]
HOSTS = ["web-01", "web-02", "db-01", "cache-03", "worker-07"]
WARNINGS = [
    ("unused variable '{w}'", "-Wunused-variable"),
    ("comparison of integer expressions of different signedness", "-Wsign-compare"),
    ("'{w}' may be used uninitialized", "-Wmaybe-uninitialized"),
    ("unused parameter '{w}'", "-Wunused-parameter"),
]
ERRORS = ["'{w}' was not declared in this scope", "expected ';' before '}}' token", "no matching function for call to '{f}({w})'"]
PATHS = ["/", "/api/v1/users", "/api/v1/orders", "/static/app.js", "/static/style.css", "/login", "/health"]
AGENTS = ["Mozilla/5.0 (X11; Linux x86_64)", "curl/8.5.0", "python-requests/2.31.0", "Go-http-client/1.1"]


def _source(rng):
    return f"src/{rng.choice(MODULES)}/{rng.choice(FILES)}.cpp"


def _time(rng, day=14):
    return f"2024-03-{day:02d}T{rng.randrange(24):02d}:{rng.randrange(60):02d}:{rng.randrange(60):02d}"


def build_log(rng):
    lines = []
    for step in range(rng.randrange(10, 60)):
        src = _source(rng)
        obj = src.replace("src/", "build/obj/").replace(".cpp", ".o")
        lines.append(f"[{step + 1}/200] /usr/bin/g++ -O2 -g -Wall -Wextra -Iinclude -Ithird_party/fmt/include "
                     f"-DNDEBUG -std=c++20 -c {src} -o {obj}")
        roll = rng.random()
        if roll < 0.2:
            text, flag = rng.choice(WARNINGS)
            line, col = rng.randrange(1, 900), rng.randrange(1, 80)
            lines.append(f"{src}: In function 'void {rng.choice(FUNCS)}()':")
            lines.append(f"{src}:{line}:{col}: warning: {text.format(w=rng.choice(WORDS))} [{flag}]")
            lines.append(f"  {line} |     int {rng.choice(WORDS)} = {rng.randrange(100)};")
            lines.append("      |         ^~~~~~")
        elif roll < 0.25:
            line, col = rng.randrange(1, 900), rng.randrange(1, 80)
            message = rng.choice(ERRORS).format(w=rng.choice(WORDS), f=rng.choice(FUNCS))
            lines.append(f"{src}:{line}:{col}: error: {message}")
            lines.append("make[2]: *** [CMakeFiles/app.dir/build.make:76: build/obj/app.o] Error 1")
    lines.append("make[1]: Leaving directory '/home/dev/project/build'")
    return lines


def test_run(rng):
    lines = ["============================= test session starts ==============================",
             "platform linux -- Python 3.12.1, pytest-8.0.0, pluggy-1.4.0",
             f"collected {rng.randrange(20, 400)} items", ""]
    failures = []
    for _ in range(rng.randrange(5, 30)):
        name = f"tests/test_{rng.choice(MODULES)}.py"
        marks = "".join(rng.choice("....................F.s") for _ in range(rng.randrange(5, 40)))
        lines.append(f"{name} {marks}")
        if "F" in marks:
            failures.append(name)
    for name in failures[:3]:
        func = f"test_{rng.choice(FUNCS)}_{rng.choice(WORDS)}"
        lines += [f"___________________________ {func} ___________________________", "",
                  f"    def {func}():", f">       assert {rng.choice(FUNCS)}({rng.randrange(9)}) == {rng.randrange(9)}",
                  f"E       assert {rng.randrange(9)} == {rng.randrange(9)}", "", f"{name}:{rng.randrange(10, 300)}: AssertionError"]
    lines.append(f"==== {len(failures)} failed, {rng.randrange(50, 400)} passed in {rng.uniform(0.5, 90):.2f}s ====")
    return lines


def stack_trace(rng):
    if rng.random() < 0.5:
        lines = ["Traceback (most recent call last):"]
        for _ in range(rng.randrange(3, 12)):
            lines.append(f'  File "/srv/app/{rng.choice(MODULES)}/{rng.choice(FILES)}.py", line {rng.randrange(1, 800)}, '
                         f"in {rng.choice(FUNCS)}")
            lines.append(f"    return self.{rng.choice(FUNCS)}({rng.choice(WORDS)})")
        lines.append(f"KeyError: '{rng.choice(WORDS)}'")
        return lines
    lines = [f"Exception in thread \"main\" java.lang.IllegalStateException: {rng.choice(WORDS)} closed"]
    for _ in range(rng.randrange(5, 25)):
        cls = f"com.example.{rng.choice(MODULES)}.{rng.choice(FILES).capitalize()}"
        lines.append(f"\tat {cls}.{rng.choice(FUNCS)}({rng.choice(FILES).capitalize()}.java:{rng.randrange(1, 500)})")
    lines.append(f"\t... {rng.randrange(1, 40)} more")
    return lines


def vcs_output(rng):
    if rng.random() < 0.5:
        lines = [f"On branch feature/{rng.choice(WORDS)}", "Changes not staged for commit:",
                 '  (use "git add <file>..." to update what will be committed)', ""]
        for _ in range(rng.randrange(2, 15)):
            lines.append(f"\tmodified:   {_source(rng)}")
        return lines + [""]
    lines = []
    for _ in range(rng.randrange(2, 8)):
        lines += [f"commit {rng.getrandbits(160):040x}", f"Author: Dev {rng.choice(WORDS).title()} <dev@example.com>",
                  f"Date:   Thu Mar 14 {rng.randrange(24):02d}:{rng.randrange(60):02d}:00 2024 +0100", "",
                  f"    Fix {rng.choice(WORDS)} handling in {rng.choice(MODULES)}", ""]
    return lines


def access_log(rng):
    lines = []
    for _ in range(rng.randrange(20, 120)):
        ip = f"10.{rng.randrange(256)}.{rng.randrange(256)}.{rng.randrange(1, 255)}"
        status = rng.choice([200, 200, 200, 200, 304, 404, 500])
        lines.append(f'{ip} - - [14/Mar/2024:{rng.randrange(24):02d}:{rng.randrange(60):02d}:{rng.randrange(60):02d} +0000] '
                     f'"GET {rng.choice(PATHS)} HTTP/1.1" {status} {rng.randrange(100, 90000)} "-" "{rng.choice(AGENTS)}"')
    return lines


def json_lines(rng):
    lines = []
    for _ in range(rng.randrange(10, 80)):
        level = rng.choice(["info", "info", "debug", "warn", "error"])
        lines.append(f'{{"ts":"{_time(rng)}Z","level":"{level}","service":"{rng.choice(MODULES)}",'
                     f'"msg":"{rng.choice(FUNCS)} {rng.choice(WORDS)}","latency_ms":{rng.randrange(1, 3000)},'
                     f'"request_id":"{rng.getrandbits(64):016x}"}}')
    return lines


def system_log(rng):
    lines = []
    for _ in range(rng.randrange(10, 80)):
        host, unit = rng.choice(HOSTS), rng.choice(["systemd", "kernel", "sshd", "cron", "dockerd"])
        lines.append(f"Mar 14 {rng.randrange(24):02d}:{rng.randrange(60):02d}:{rng.randrange(60):02d} {host} "
                     f"{unit}[{rng.randrange(1, 40000)}]: {rng.choice(FUNCS).capitalize()} {rng.choice(WORDS)} "
                     f"{rng.choice(['started', 'stopped', 'failed', 'completed', 'timed out'])}")
    return lines


KINDS = [build_log, test_run, stack_trace, vcs_output, access_log, json_lines, system_log]


def generate(size, seed=0):
    """About `size` bytes of UTF-8 text (whole lines, never more than size)."""
    rng = random.Random(seed)
    parts, total = [], 0
    while total < size:
        block = "\n".join(rng.choice(KINDS)(rng)) + "\n"
        parts.append(block)
        total += len(block)  # the generator writes ASCII only, so chars are bytes
    text = "".join(parts)
    cut = text.rfind("\n", 0, size)
    return text[: cut + 1]


def parse_size(text):
    units = {"KB": 1 << 10, "MB": 1 << 20, "GB": 1 << 30}
    for unit, factor in units.items():
        if text.upper().endswith(unit):
            return int(float(text[: -len(unit)]) * factor)
    return int(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--size", default="1MB", help="bytes, or with KB/MB/GB")
    parser.add_argument("--seed", type=int, default=0)
    args = parser.parse_args()
    sys.stdout.write(generate(parse_size(args.size), args.seed))


if __name__ == "__main__":
    main()
