"""Large inputs: the parallel road, repeated lines as references, lines kept in place."""
import json
import os
import re
import subprocess
import sys
from pathlib import Path

import pytest

import zantibrel

from restored_text import restored_form

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bench"))
from generate_corpus import generate  # noqa: E402

THRESHOLD = 1048576


def compressed(text):
    return json.loads(zantibrel.compress(text))


def long_lines(size):
    """Lines of 1024 bytes with their line feeds, cut to `size` bytes (not
    hexadecimal digits, which the noise filter shortens)."""
    return (("x" * 1023 + "\n") * (size // 1024 + 1))[:size]


@pytest.mark.parametrize("size, parallel", [(THRESHOLD, True), (THRESHOLD - 1, False)])
def test_road_choice_by_size(size, parallel):
    text = long_lines(size)
    out = zantibrel.compress(text)
    metadata = json.loads(out)["metadata"]
    assert metadata["original_size"] == size
    assert (metadata["slice_count"] == 0) == parallel
    assert zantibrel.decompress(out) == restored_form(text)


def test_repeated_line_becomes_one_dictionary_entry():
    line = "hello world line\n"
    text = line * 70000
    out = zantibrel.compress(text)
    result = json.loads(out)
    assert result["metadata"]["slice_count"] == 0
    macros = result["dictionary"]["macros"]
    assert list(macros.values()) == [line]
    (placeholder,) = macros
    assert placeholder.startswith("$M")
    refs = [t["DictRef"] for t in result["tokens"] if "DictRef" in t]
    texts = [t["Text"] for t in result["tokens"] if "Text" in t]
    # Exactly one occurrence was met first and sliced; every other one is a reference.
    assert refs == [placeholder] * 69999
    assert "".join(texts) == line
    assert zantibrel.decompress(out) == text


def numbered_lines_with_repeats():
    # No line is a stack frame: the plugins that know frames shorten them on purpose.
    lines = []
    for i in range(120000):
        if i % 10007 == 3:
            lines.append("WARN disk usage above threshold on /var/lib/data")
        elif i % 30011 == 11:
            lines.append("    retrying org.example.scheduler.Loop on tick 118")
        else:
            lines.append(f"{i:06d} INFO worker-{i % 13} finished job {i * 7919 % 100003} ok")
    return "\n".join(lines)


def test_every_line_keeps_its_place_on_every_run():
    text = numbered_lines_with_repeats()  # about 5 MB
    for _ in range(3):
        out = zantibrel.compress(text)
        assert json.loads(out)["metadata"]["slice_count"] == 0
        restored = zantibrel.decompress(out)
        assert restored == restored_form(text)


def without_time(result):
    """The result without the one figure that is a measured time."""
    parsed = json.loads(result)
    parsed["metadata"]["processing_time_ms"] = 0
    return parsed


def test_the_same_input_gives_the_same_result_on_every_run():
    # The first occurrence of a repeated line is tidied and later ones are
    # references to it: which one is first must not depend on timing.
    text = "".join(f"\x1b[32mINFO\x1b[0m step {i % 3000}: done\n" for i in range(60000))
    first = zantibrel.compress(text)
    restored = zantibrel.decompress(first)
    for _ in range(4):
        again = zantibrel.compress(text)
        assert without_time(again) == without_time(first)
        assert zantibrel.decompress(again) == restored


def test_mixed_tool_output_gives_the_same_result_on_every_run():
    # Several plugins keep their compaction only when it is shorter than the
    # slice, and placeholders are part of its length: a chunk's placeholders
    # must not depend on which worker interned a text first.
    text = generate(2_000_000, 3)
    first = without_time(zantibrel.compress(text))
    for _ in range(5):
        assert without_time(zantibrel.compress(text)) == first


WORKER_COUNTS = [1, 2, 8]

# Run in a process of its own limited to the first `workers` cores: the
# worker pool takes as many workers as the process may use cores.
COMPRESS_ON_FEW_CORES = """
import os, sys, zantibrel
os.sched_setaffinity(0, sorted(os.sched_getaffinity(0))[:int(sys.argv[1])])
text = sys.stdin.read()
result = zantibrel.compress(text)
sys.stdout.write(result + "\\0" + zantibrel.decompress(result))
"""


def compress_on_cores(text, workers):
    done = subprocess.run([sys.executable, "-c", COMPRESS_ON_FEW_CORES, str(workers)], input=text,
                          capture_output=True, text=True, encoding="utf-8", check=True)
    result, restored = done.stdout.split("\0")
    return result, restored


def text_with_placeholder_like_words():
    """About 1.5 MB: paths that share directories, repeated lines and, all
    over, words that look like placeholders in the forms restores read."""
    words = ["$P01", "$P1abc", "$M01", "$M1x", "$P2", "$PK01", "$D1_y", "$C001"]
    lines = []
    for i in range(32000):
        if i % 7 == 0:
            lines.append(f"/srv/app/mod{i % 40}/file{i % 9}.py")
        elif i % 11 == 0:
            lines.append("WARN disk usage above threshold on /var/lib/data")
        elif i % 5 == 0:
            lines.append(f"note {words[i % len(words)]} here at step {i}")
        else:
            lines.append(f"plain filler line number {i} with some words")
    return "\n".join(lines) + "\n"


@pytest.mark.skipif(len(os.sched_getaffinity(0)) < max(WORKER_COUNTS), reason="needs 8 cores")
def test_placeholder_like_words_give_one_result_on_every_worker_count():
    text = text_with_placeholder_like_words()
    assert len(text.encode()) >= THRESHOLD
    results = {workers: compress_on_cores(text, workers) for workers in WORKER_COUNTS}
    first_result, first_restored = results[WORKER_COUNTS[0]]
    assert json.loads(first_result)["metadata"]["slice_count"] == 0
    for workers, (result, restored) in results.items():
        assert without_time(result) == without_time(first_result), f"{workers} workers"
        assert restored == first_restored, f"{workers} workers"
    restored_lines = set(first_restored.splitlines())
    for line in text.splitlines():
        if line.startswith("note "):
            assert line in restored_lines


def referenced_keys(result):
    """The placeholder words a restore meets: in the tokens, then on through
    the values of the entries they name."""
    sections = [result["dictionary"][name] for name in ("paths", "packages", "macros", "directories", "flags")]
    entries = {key: value for section in sections for key, value in section.items()}
    words = re.compile(r"\$[A-Za-z0-9_]+")
    waiting = words.findall(json.dumps(result["tokens"]))
    reached = set()
    while waiting:
        word = waiting.pop()
        if word in entries and word not in reached:
            reached.add(word)
            waiting.extend(words.findall(entries[word]))
    return entries.keys(), reached


GCC_WARNING = ("src/net/conn.c:41:12: warning: assignment to 'int' from 'char *' makes integer from pointer "
               "without a cast [-Wint-conversion]\n   41 |     fd = name;\n      |        ^\n")


@pytest.mark.parametrize("text", [GCC_WARNING, generate(200_000, 3), generate(THRESHOLD + 200_000, 3)],
                         ids=["gcc warning", "sequential road", "parallel road"])
def test_a_result_holds_no_entry_nothing_references(text):
    keys, reached = referenced_keys(compressed(text))
    assert set(keys) == reached
