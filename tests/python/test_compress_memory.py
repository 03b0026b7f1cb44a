"""Compress holds little beside its input: the memory it adds while it runs
stays within three times the input, also on text that is nothing but escape
codes or blank lines, and within two and a half times a mebibyte of tool
output."""
import subprocess
import sys
import textwrap
from pathlib import Path

import pytest

MIB = 1 << 20
BENCH = Path(__file__).resolve().parents[2] / "bench"


def added_peak_of(make_text, warm_up_bytes=0):
    """Runs compress over the text `make_text` builds in a fresh interpreter,
    after a call over its first `warm_up_bytes` when there are any, and
    returns how far the process's peak resident bytes rose during the call,
    without the pages of code and libraries mapped on first use (shared with
    every process, and not memory the call takes), and the input's size."""
    script = textwrap.dedent(f"""
        import sys
        sys.path.insert(0, {str(BENCH)!r})
        from added_peak import added_peak
        from generate_corpus import generate
        import zantibrel

        text = {make_text}
        if {warm_up_bytes}:
            zantibrel.compress(text[:{warm_up_bytes}])
        _, added = added_peak(lambda: zantibrel.compress(text))
        print(added, len(text.encode()))
        """)
    # The timeout only keeps a hang from stalling the suite.
    done = subprocess.run([sys.executable, "-"], input=script, capture_output=True, text=True, timeout=600)
    assert done.returncode == 0, done.stderr
    added, size = (int(number) for number in done.stdout.split())
    return added, size


@pytest.mark.parametrize(
    "make_text",
    [
        # One line of escape codes: every code is a match of the cleaner.
        pytest.param(f'("\\x1b[31m\\x1b[0m" * {16 * MIB // 9})', id="escape codes on one line"),
        pytest.param(f'("\\x1b[31m\\x1b[0m\\n" * {16 * MIB // 10})', id="escape codes on their own lines"),
        pytest.param(f'"\\n" * {16 * MIB}', id="blank lines"),
        pytest.param(f'"\\r\\n" * {8 * MIB}', id="blank lines ending in CR LF"),
        # Distinct lines just long enough to repeat: each is listed with its
        # place and hash while the repeats are decided.
        pytest.param("''.join(f'[table{i}]\\nkey = \"value{i}\"\\n' for i in range(500_000))", id="short distinct lines"),
        # Each warning's path is made an entry, then the compaction comes out
        # no shorter and the lines are kept as written: no entry is named.
        pytest.param(
            "''.join(f'src/dir{i}/file{i}.c:{i % 900}:5: warning: unused variable \\'v{i}\\' [-Wunused-variable]\\n'"
            " for i in range(200_000))",
            id="compiler warnings on distinct files",
        ),
    ],
)
def test_compress_adds_at_most_three_times_the_input(make_text):
    added, size = added_peak_of(make_text)
    assert added <= 3 * size, (added, size)


# Line shapes that once took memory out of proportion: a path of ten million
# separators opened a directory node for each, a line of short paths listed
# every match of the path pattern at many times its size, a one-line object
# of many members was compacted into a copy of its parsed tree (and, of a
# million members, read as a tree by three detects and the compaction, each
# tree ten times the text; one that holds a log message, by the log readers
# too), and lines of distinct paths, each an entry of the dictionary, kept
# the lookup of every entry and each stage's lists resident until the call's
# end.
@pytest.mark.parametrize(
    "make_text",
    [
        pytest.param('"/" * 10_000_000', id="one line of separators"),
        pytest.param('"a/b:" * 625_000', id="one line of short paths"),
        pytest.param("'{' + ','.join(f'\"k{i}\":{i}' for i in range(300_000)) + '}'", id="one line of an object"),
        pytest.param(
            "'{' + ','.join(f'\"k{i}\":{i}' for i in range(1_000_000)) + '}'", id="one line of an object of 1M members"
        ),
        pytest.param(
            "'{\"message\":\"hello\",' + ','.join(f'\"k{i}\":{i}' for i in range(1_000_000)) + '}'",
            id="one line of a log record of 1M members",
        ),
        pytest.param(
            "''.join(f'/app/src/module_{i}/file_{i}.py\\n' for i in range(300_000))", id="lines of distinct paths"
        ),
        pytest.param(
            "''.join(f'/home/user/project/src/module_{i}/file_{i}.py\\n' for i in range(300_000))",
            id="lines of distinct deeper paths",
        ),
    ],
)
def test_compress_adds_at_most_three_times_the_input_and_a_hundred_mebibytes(make_text):
    added, size = added_peak_of(make_text)
    assert added <= 3 * size + 100 * MIB, (added, size)


def test_a_mebibyte_of_tool_output_adds_at_most_two_and_a_half_times_the_input():
    # The call over its first 64 KiB builds what every later call of this
    # kind of text shares (compiled patterns and their matching state); what
    # the large call adds is its own: its result and its working memory.
    added, size = added_peak_of(f"generate({MIB}, 0)", warm_up_bytes=64 << 10)
    assert added <= 2.5 * size, (added, size)
