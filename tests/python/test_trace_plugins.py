"""Test runs and stack traces through the module: pytest runs, Python tracebacks and Java traces."""
import json
import re
from collections import Counter
from pathlib import Path

import pytest
import zantibrel

TOOL_OUTPUT = Path(__file__).resolve().parents[1] / "fixtures" / "tool_output"


def compress(text):
    return json.loads(zantibrel.compress(text))


def test_pytest_verbose_run_becomes_counts_and_its_failure():
    text = (
        "collected 3 items\n"
        "tests/test_a.py::test_one PASSED                                         [ 33%]\n"
        "tests/test_a.py::test_two PASSED                                         [ 66%]\n"
        "tests/test_b.py::test_three FAILED                                       [100%]\n"
    )
    result = compress(text)
    # The slice holds "/", so smart_path may claim it too; pytest wins the
    # 0.9 tie by registry order.
    assert result["tokens"] == [
        {
            "Text": "collected 3 items\n"
            "PYTEST: passed=2 failed=1 skipped=0 errors=0 xfail=0 xpass=0 in this block\n"
            "(2 other lines suppressed)\ntests/test_b.py::test_three FAILED [100%]"
        }
    ]
    assert all(not entries for entries in result["dictionary"].values())


TRACEBACK = 'Traceback (most recent call last):\n  File "app.py", line 3, in <module>\nValueError: bad\n'


def test_python_traceback_becomes_compact_lines_and_comes_back():
    result = compress(TRACEBACK)
    assert result["tokens"] == [{"Text": "$PY|TB\n$PY|FL|3|<module>|app.py\n$PY|EX|ValueError|bad\n"}]
    assert zantibrel.decompress(json.dumps(result)) == TRACEBACK


def test_a_repeated_python_traceback_becomes_one_numbered_line_in_place():
    head = TRACEBACK[:72]
    assert head.endswith("<module>\n")
    text = head + "ValueError: a\nINFO retrying\n" + head + "ValueError: a\n"
    assert compress(text)["tokens"] == [
        {
            "Text": "$PY|TB\n$PY|FL|3|<module>|app.py\n$PY|EX|ValueError|a\nINFO retrying\n"
            "[DUPLICATE] Similar ValueError #2: ValueError: a\n[BLOCK SUMMARY] 2 exceptions: 2 ValueError\n"
        }
    ]


def test_java_traces_fold_with_their_true_count_and_packages_as_placeholders():
    trace = 'Exception in thread "main" java.lang.IllegalStateException: boom\n\tat com.acme.Foo.bar(Foo.java:10)\n'
    result = compress(trace * 3)
    assert result["tokens"] == [
        {
            "Text": '$JEX|Exception in thread "main" |$PK1.IllegalStateException|: boom\n'
            "$JST|$PK2|Foo.bar|(Foo.java:10)\n"
            "[DUPLICATE] Same exception occurred 3 times (first shown)\n"
            "[BLOCK SUMMARY] 3 exceptions: 3 IllegalStateException\n"
        }
    ]
    assert result["dictionary"]["packages"] == {"$PK1": "java.lang", "$PK2": "com.acme"}
    assert zantibrel.decompress(json.dumps(result)) == (
        trace + "[DUPLICATE] Same exception occurred 3 times (first shown)\n"
        "[BLOCK SUMMARY] 3 exceptions: 3 IllegalStateException\n"
    )


def test_java_cause_and_frame_lines_come_back_from_their_compact_form():
    result = compress("plain words\n")
    result["tokens"] = [{"Text": "$JCB|$PK1.IOException|: disk full\n$JST|com.acme|Foo.bar|(Foo.java:10)\n$JCB|x"}]
    result["dictionary"]["packages"] = {"$PK1": "java.io"}
    assert zantibrel.decompress(json.dumps(result)) == (
        "Caused by: java.io.IOException: disk full\n\tat com.acme.Foo.bar(Foo.java:10)\n$JCB|x\n"
    )


JOB_TRACE = 'Exception in thread "main" java.lang.Exception: batch failed\n\tat App.main(App.java:27)\n'
JOB_SUPPRESSED = (
    "\tSuppressed: java.lang.IllegalStateException: job failed\n\t\tat App.run(App.java:21)\n"
    "\t\tat App.main(App.java:29)\n\tCaused by: java.io.IOException: disk full\n\t\tat App.write(App.java:10)\n"
    "\t\t... 2 more\n"
)
ROOT_CAUSE = "Caused by: java.lang.RuntimeException: retry budget spent\n\t... 1 more\n"
OMITTED = re.compile(r"^\[SUPPRESSED\] (\d+) exceptions \((\d+) lines omitted\)$")


def depth(line):
    return len(line) - len(line.lstrip("\t "))


def causes_without_their_exception(lines):
    """The indented cause lines of a trace that do not stand under an exception of their depth: the
    first line above them no deeper must be the suppressed exception (or a cause of it) they belong to."""
    stray = set()
    for at, line in enumerate(lines):
        if depth(line) == 0 or not line.lstrip().startswith("Caused by:"):
            continue
        above = next(i for i in range(at - 1, -1, -1) if depth(lines[i]) <= depth(line))
        if (depth(lines[above]) != depth(line) or above in stray
                or not lines[above].lstrip().startswith(("Suppressed:", "Caused by:"))):
            stray.add(at)
    return [lines[at] for at in sorted(stray)]


# A suppressed exception repeated with its cause: the repeats go whole, their causes, frames and
# "... N more" with them, and the note counts every line it leaves out.
@pytest.mark.parametrize("trace, sections, kept_causes", [
    (JOB_TRACE + JOB_SUPPRESSED * 2, 2, 1),
    (JOB_TRACE + JOB_SUPPRESSED * 3, 3, 1),
    (JOB_TRACE + JOB_SUPPRESSED * 3 + ROOT_CAUSE, 3, 2),
    ((TOOL_OUTPUT / "java17_suppressed_repeated_with_cause.txt").read_text(), 3, 2),
])
def test_a_repeated_suppressed_exception_goes_whole_with_its_causes(trace, sections, kept_causes):
    back = zantibrel.decompress(zantibrel.compress(trace))
    lines = back.splitlines()
    assert causes_without_their_exception(lines) == [], back
    assert sum(line.lstrip().startswith("Caused by:") for line in lines) == kept_causes, back
    notes = [OMITTED.match(line) for line in lines if OMITTED.match(line)]
    assert [int(note.group(1)) for note in notes] == [sections], back
    # Exactly the lines of the trace that do not come back are the ones the note counts.
    assert int(notes[0].group(2)) == sum((Counter(trace.splitlines()) - Counter(lines)).values()), back
