"""pytest's verdict forms through the module, as pytest 9.0 and 9.2 print them (real runs, paths made
/home/ci/proj): passing and failing, quiet, ruled and verbose, with warnings, deselected, skipped,
xfailed and error counts, a collection error, live logs, parallel workers and parametrised ids with
blanks, and excerpts that begin at a failure header or a traceback's location; each alone, after its command
line, coloured and inside a GitHub Actions step. The verdict line comes back with its counts, time
and warnings; every other line comes back or is counted; no line comes back more often than it
stood."""
import re
from collections import Counter
from pathlib import Path

import pytest

from colour_twins import shown
from tool_runs import PLACES, RUNNER_STAMP as CI_STAMP, placed, uncounted  # puts bench/ on the path, for the shapes below
from tool_failures import PYTEST92_COLLECTION_ERROR, pytest_rule as rule
from yaml_loading import restored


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



def verbose(test, status, share):
    """A verbose result line: the test id, its status, the share done at column 80."""
    return f"{test} {status}".ljust(74) + f"[{share:>3}%]"


# pytest 9.2 with pytest-xdist 3.9 and pytest-rerunfailures 16.7 installed, whose name holds a word of trouble.
PLUGINS = "plugins: rerunfailures-16.7, xdist-3.9.0, cov-7.1.0"
DIV = "tests/test_math.py::test_div"
DIV_SHORT = [rule("FAILURES"), rule("test_div[nine / three]", "_"), "tests/test_math.py:13: in test_div",
             "    assert div(a, b) == expected", "E   assert 3.0 == 4", "E    +  where 3.0 = div(9, 3)",
             rule("short test summary info"), f"FAILED {DIV}[nine / three] - assert 3.0 == 4"]
COLLECTION_ERROR = [""] + PYTEST92_COLLECTION_ERROR
LIVE_LOGS = [
    "collected 2 items", "", "tests/test_log.py::test_logs ", rule("live log call", "-"),
    "WARNING  app:test_log.py:3 disk almost full", verbose("", "PASSED", 50).lstrip(), "tests/test_log.py::test_logs_fail ",
    rule("live log call", "-"), "ERROR    app:test_log.py:6 cannot connect to db", verbose("", "FAILED", 100).lstrip(), "",
    rule("FAILURES"), rule("test_logs_fail", "_"), "", "    def test_logs_fail():",
    '        logging.getLogger("app").error("cannot connect to db")', '>       assert 0, "connection refused"',
    "E       AssertionError: connection refused", "E       assert 0", "", "tests/test_log.py:7: AssertionError",
    rule("Captured log call", "-"), "ERROR    app:test_log.py:6 cannot connect to db", rule("short test summary info"),
    "FAILED tests/test_log.py::test_logs_fail - AssertionError: connection refused"]
XDIST_VERBOSE = [
    "created: 2/2 workers", "2 workers [4 items]", "", "scheduling tests via LoadScheduling", "",
    f"{DIV}[one by one] ", f"{DIV}[nine / three] ", f"[gw0] [ 25%] PASSED {DIV}[one by one] ",
    "tests/test_math.py::test_total ", f"[gw1] [ 50%] FAILED {DIV}[nine / three] ",
    "tests/test_math.py::test_total_two ", "[gw0] [ 75%] PASSED tests/test_math.py::test_total ",
    "[gw1] [100%] PASSED tests/test_math.py::test_total_two ", ""]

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
    "ruled, passing, a plugin's name holding a word of trouble": (
        "pytest", HEADER + [PLUGINS, "collected 12 items", "", progress("." * 12, "tests/test_pass.py"), ""],
        rule("12 passed in 0.09s")),
    "verbose, an error and failures, one id with blanks and brackets": (
        "pytest -v --tb=short",
        HEADER + ["collecting ... collected 4 items", "", verbose("tests/test_c.py::test_query", "ERROR", 25),
                  verbose(f"{DIV}[nine / three]", "FAILED", 50), verbose("tests/test_c.py::TestUser::test_name", "PASSED", 75),
                  verbose("tests/test_c.py::TestUser::test_age", "FAILED", 100), ""] + ERRORS + DIV_SHORT[:-2]
        + [rule("TestUser.test_age", "_"), "tests/test_c.py:18: in test_age", '    assert int("41") + 1 == 43',
           "E   AssertionError: assert (41 + 1) == 43"] + DIV_SHORT[-2:]
        + ["FAILED tests/test_c.py::TestUser::test_age - AssertionError: assert (4...",
           "ERROR tests/test_c.py::test_query - RuntimeError: database is down"],
        rule("2 failed, 1 passed, 1 error in 0.14s")),
    "quiet, interrupted by a collection error": ("pytest -q", COLLECTION_ERROR, "1 error in 0.43s"),
    "an excerpt whose failure repeats the location it opens with": (
        "pytest --tb=short",
        ["tests/test_math.py:13: in test_div", "    assert div(a, b) == expected", "           ^^^^^^^^^",
         "src/calc/__init__.py:5: in div", "    return a / b", "           ^^^^^", "E   ZeroDivisionError: division by zero",
         ] + DIV_SHORT[1:] + [f"FAILED {DIV}[zero div] - ZeroDivisionError: division b..."],
        rule("2 failed, 2 passed in 0.17s")),
    "live logs between a test's start and its result": ("pytest -o log_cli=true", HEADER + [PLUGINS] + LIVE_LOGS,
                                                        rule("1 failed, 1 passed in 0.03s")),
    "parallel workers, verbose, an id with blanks": ("pytest -n 2 -v", HEADER + [PLUGINS] + XDIST_VERBOSE + DIV_SHORT,
                                                     rule("1 failed, 3 passed in 0.61s")),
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


TOOL_OUTPUT = Path(__file__).resolve().parents[1] / "fixtures" / "tool_output"
# pytest 9.2's warnings summary of one warning raised by three parametrised tests, and of one raised
# twelve times in one file.
GROUPED_WARNINGS = [
    rule("test session starts"), "platform linux -- Python 3.12.1, pytest-9.2.0, pluggy-1.7.0", "rootdir: /tmp/pyw2",
    "collected 15 items", "", progress("." * 15, "tests/test_many.py"), "", rule("warnings summary"),
    "tests/test_many.py::test_few[0]", "tests/test_many.py::test_few[1]", "tests/test_many.py::test_few[2]",
    "  /tmp/pyw2/tests/test_many.py:5: DeprecationWarning: old is deprecated",
    '    warnings.warn("old is deprecated", DeprecationWarning)', "", "tests/test_many.py: 12 warnings",
    "  /tmp/pyw2/tests/test_many.py:14: UserWarning: lots", '    warnings.warn("lots", UserWarning)', "",
    "-- Docs: https://docs.pytest.org/en/stable/how-to/capture-warnings.html",
    rule("15 passed, 15 warnings in 0.08s")]
WARNING_RUNS = {
    "two warnings (a real run)": (TOOL_OUTPUT / "pytest92_two_warnings.txt").read_text().splitlines(),
    "one warning of three tests, one of a file": GROUPED_WARNINGS,
}
WARNING_LOCATION = re.compile(r"^ +\S+\.py:\d+: \w*Warning: ")


def warning_entries(lines):
    """Each warning's location line with the test ids (or file counts) right above it: its heading."""
    entries = []
    for at, line in enumerate(lines):
        if WARNING_LOCATION.match(line):
            top = at
            while top > 0 and lines[top - 1] and not lines[top - 1].startswith(("=", " ")):
                top -= 1
            entries.append((lines[top:at], line))
    return entries


# A warning's location stands under the tests that raised it, indented as pytest wrote it.
@pytest.mark.parametrize("place", PLACES)
@pytest.mark.parametrize("run", WARNING_RUNS)
def test_a_warnings_location_stands_under_its_test_ids_as_written(run, place):
    lines = WARNING_RUNS[run]
    back = [shown(line) for line in CI_STAMP.sub("", restored(placed(lines, place, "python -m pytest"))).split("\n")]
    entries = warning_entries(lines)
    assert len(entries) == 2 and all(headings for headings, _ in entries)
    for headings, location in entries:
        assert location in back, "\n".join(back)
        at = back.index(location)
        assert back[at - len(headings):at] == headings, "\n".join(back)
