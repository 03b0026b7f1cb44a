"""No line comes back more often than it stood: a compact form that keeps a line in another
shape (its runs of blanks made one) does not write it a second time."""
from collections import Counter
from pathlib import Path

import pytest

import zantibrel

REAL = Path(__file__).resolve().parents[1] / "fixtures" / "real"

PYTEST_OPENING = (
    "=" * 29 + " test session starts " + "=" * 30 + "\n"
    "platform linux -- Python 3.12.1, pytest-8.0.0, pluggy-1.4.0\n"
    "rootdir: /src\n"
    "collected 5 items\n"
    "\n"
    "tests/test_a.py ..F...   [100%]\n"
)


def with_line_after_first(path, line):
    first, rest = (REAL / path).read_text(encoding="utf-8").split("\n", 1)
    return f"{first}\n{line}\n{rest}"


# Each text holds an assertion line of pytest's shape ("E" and blanks) before
# the run's own lines, where no failure section quotes it.
TEXTS = {
    "a download, then the line, then a run's opening":
        "Downloading a.tar.gz\nE   boom happened\n" + PYTEST_OPENING,
    "the line inside a real run's header":
        with_line_after_first("pytest/verbose.txt", "E   boom happened"),
    "the line inside a real coloured run's header":
        with_line_after_first("pytest/verbose_color.txt", "E       assert 41 == 42"),
}


def line_counts(text):
    return Counter(" ".join(line.split()) for line in text.splitlines() if line.strip())


@pytest.mark.parametrize("name", TEXTS)
def test_no_line_comes_back_more_often_than_it_stood(name):
    text = TEXTS[name]
    restored = zantibrel.decompress(zantibrel.compress(text))
    before, after = line_counts(text), line_counts(restored)
    assert {line: n for line, n in after.items() if n > before[line] > 0} == {}, restored
    # The line is still there to read, once.
    said = next(line for line in before if line.startswith("E "))
    assert after[said] == 1, restored
