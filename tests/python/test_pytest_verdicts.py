"""pytest's verdict forms through the module, as pytest 9.0 prints them (real runs, paths made
/home/ci/proj): passing and failing, quiet and ruled, with warnings, deselected, skipped, xfailed
and error counts, and an excerpt that begins at a failure header; each alone, after its command
line, coloured and inside a GitHub Actions step. The verdict line comes back with its counts, time
and warnings; every other line comes back or is counted; no line comes back more often than it
stood."""
import re
from collections import Counter

import pytest

from colour_twins import shown
from tool_runs import PLACES, placed, uncounted
from yaml_loading import restored


def rule(title, char="="):
    """A section rule as pytest writes it on an 80-column terminal."""
    fill = char * max((80 - len(title) - 2) // 2, 1)
    line = f"{fill} {title} {fill}"
    return line + char if len(line) < 80 else line


def progress(letters, path=""):
    """A progress line: the file, its tests' letters, the share done at column 80."""
    head = f"{path} {letters}" if path else letters
    return head.ljust(74) + "[100%]"


HEADER = [rule("test session starts"), "platform linux -- Python 3.12.1, pytest-9.0.3, pluggy-1.6.0",
          "rootdir: /home/ci/proj", "configfile: pytest.ini"]
WARNINGS = [rule("warnings summary"), "tests/test_a.py::test_warn",
            "  /home/ci/proj/tests/test_a.py:9: DeprecationWarning: old api",
            '    warnings.warn("old api", DeprecationWarning)', "",
            "-- Docs: https://docs.pytest.org/en/stable/how-to/capture-warnings.html"]
FAILURES = [rule("FAILURES"), rule("test_e", "_"), "", "    def test_e():", ">       assert total([1]) == 2",
            "E       assert 1 == 2", "E        +  where 1 = total([1])", "", "tests/test_b.py:11: AssertionError",
            rule("test_f", "_"), "", "    def test_f():", '        x = {"a": 1}', '>       assert x["a"] == 3',
            "E       assert 1 == 3", "", "tests/test_b.py:15: AssertionError"]
ERRORS = [rule("ERRORS"), rule("ERROR at setup of test_query", "_"), "", "    @pytest.fixture", "    def db():",
          '>       raise RuntimeError("database is down")', "E       RuntimeError: database is down", "",
          "tests/test_c.py:6: RuntimeError"]
SHORT_SUMMARY = [rule("short test summary info"), "FAILED tests/test_b.py::test_e - assert 1 == 2",
                 "FAILED tests/test_b.py::test_f - assert 1 == 3"]
TB_SHORT = [rule("test_e", "_"), "tests/test_b.py:11: in test_e", "    assert total([1]) == 2", "E   assert 1 == 2",
            "E    +  where 1 = total([1])", rule("test_f", "_"), "tests/test_b.py:15: in test_f",
            '    assert x["a"] == 3', "E   assert 1 == 3"]

# name: (command, the run's lines, its verdict as pytest words it)
FORMS = {
    "quiet, passing": ("pytest -q", [progress("." * 40)], "40 passed, 2 warnings in 0.03s"),
    "quiet, skipped and xfailed": ("pytest -q -p no:warnings", [progress("." * 22 + "sx.")],
                                   "23 passed, 1 skipped, 1 xfailed in 0.78s"),
    "quiet, warnings summary and deselected": ("pytest -q -m 'not slow'", [progress("." * 22 + "sx")] + WARNINGS,
                                               "22 passed, 1 skipped, 1 deselected, 1 xfailed, 2 warnings in 0.78s"),
    "ruled, passing": ("pytest", HEADER + ["collected 25 items", "", progress("." * 22 + "sx.", "tests/test_a.py"), ""],
                       rule("23 passed, 1 skipped, 1 xfailed in 4.16s")),
    "ruled, warnings and deselected": (
        "pytest -m 'not slow'",
        HEADER + ["collected 25 items / 1 deselected / 24 selected", "", progress("." * 22 + "sx", "tests/test_a.py"),
                  ""] + WARNINGS,
        rule("22 passed, 1 skipped, 1 deselected, 1 xfailed, 2 warnings in 0.80s")),
    "quiet, failing": ("pytest -q", [progress("." * 10 + "FF")] + FAILURES + SHORT_SUMMARY,
                       "2 failed, 10 passed in 0.73s"),
    "ruled, failing with an error, warnings and deselected": (
        "pytest -m 'not slow'",
        HEADER + ["collected 11 items / 1 deselected / 10 selected", "", progress(".......FEx", "tests/test_c.py"),
                  ""] + ERRORS + FAILURES[:9] + WARNINGS + SHORT_SUMMARY[:2]
        + ["ERROR tests/test_c.py::test_query - RuntimeError: database is down"],
        rule("1 failed, 7 passed, 1 deselected, 1 xfailed, 1 warning, 1 error in 0.83s")),
    "quiet, failing, short tracebacks": ("pytest -q --tb=short",
                                         [progress("." * 10 + "FF"), rule("FAILURES")] + TB_SHORT + SHORT_SUMMARY,
                                         "2 failed, 10 passed in 0.79s"),
    "an excerpt from a failure header": ("pytest -q --tb=short", TB_SHORT + SHORT_SUMMARY,
                                         "2 failed, 10 passed in 0.79s"),
}

RUNNER_STAMP = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d+Z ")
RULE = re.compile(r"[_=]{2,}")
NOTE = re.compile(r"^\((\d+) [^()]+ lines suppressed\)$")


def norm(line):
    """A line as read: colour and the runner's stamp off, rules made one blank, blanks made one."""
    return " ".join(RULE.sub(" ", RUNNER_STAMP.sub("", shown(line))).split())


@pytest.mark.parametrize("place", PLACES)
@pytest.mark.parametrize("form", FORMS)
def test_the_verdict_stands_and_every_other_line_is_back_or_counted(form, place):
    command, lines, verdict = FORMS[form]
    text = placed(lines + [verdict], place, command)
    back = restored(text)
    said = [norm(line) for line in back.split("\n")]
    # The verdict's counts, time and warnings, in pytest's own words.
    assert norm(verdict) in said, back
    assert uncounted(text, back) == [], back
    before = Counter(norm(line) for line in text.split("\n") if norm(line))
    after = Counter(line for line in said if line and not NOTE.match(line))
    assert {line: n for line, n in after.items() if n > before[line] > 0} == {}, back
    # Exactly the lines that do not come back whole are counted where they stood.
    counted = sum(int(note.group(1)) for line in said if (note := NOTE.match(line)))
    assert sum((before - after).values()) == counted, back
