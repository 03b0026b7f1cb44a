"""Compress holds little beside its input: the memory it adds while it runs
stays within three times the input, also on text that is nothing but escape
codes or blank lines."""
import subprocess
import sys
import textwrap

import pytest

MIB = 1 << 20


def added_peak_of(make_text):
    """Runs compress over the text `make_text` builds in a fresh interpreter
    and returns how far the process's peak resident bytes (VmHWM) rose
    during the call, and the input's size."""
    script = textwrap.dedent(f"""
        import zantibrel

        def peak():
            for line in open("/proc/self/status"):
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) * 1024

        text = {make_text}
        before = peak()
        zantibrel.compress(text)
        print(peak() - before, len(text.encode()))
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
    ],
)
def test_compress_adds_at_most_three_times_the_input(make_text):
    added, size = added_peak_of(make_text)
    assert added <= 3 * size, (added, size)
