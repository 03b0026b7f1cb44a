"""The "[ZB_MON]" diagnostic lines, seen from a fresh interpreter."""
import os
import re
import subprocess
import sys

import pytest

# What a call over plain text runs: its text is read where it stands, so
# no owned copy of it is made.
MONITORED = [
    ("content_analyzer", "new"),
    ("text_slicer", "with_dict_manager"),
    ("stream_reader", "from_str"),
    ("stream_reader", "iter_lines"),
]
START = re.compile(r"^\[ZB_MON\] event=start scope=(\w+) action=(\w+)$")
END = re.compile(r"^\[ZB_MON\] event=end scope=(\w+) action=(\w+) elapsed_ms=\d+ mem_avail_delta_bytes=-?\d+ ?.*$")


def monitor_lines(**env_overrides):
    env = {k: v for k, v in os.environ.items() if not k.startswith("ZB_MON")}
    env.update(env_overrides)
    done = subprocess.run(
        [sys.executable, "-c", "import zantibrel; zantibrel.compress('x')"],
        env=env, capture_output=True, text=True, check=True,
    )
    return [line for line in done.stderr.splitlines() if line.startswith("[ZB_MON]")]


def operations(lines, pattern):
    return {m.groups() for m in map(pattern.match, lines) if m}


@pytest.mark.parametrize("verbose", ["1", "TRUE"])
def test_verbose_writes_start_and_end_lines(verbose):
    lines = monitor_lines(ZB_MON_VERBOSE=verbose)
    assert all(START.match(line) or END.match(line) for line in lines)
    for operation in MONITORED:
        assert operation in operations(lines, START)
        assert operation in operations(lines, END)


def test_zero_minimum_gives_end_lines_only():
    lines = monitor_lines(ZB_MON_MIN_MS="0")
    assert not operations(lines, START)
    assert set(MONITORED) <= operations(lines, END)


def test_a_fast_call_is_silent_by_default():
    assert monitor_lines() == []
