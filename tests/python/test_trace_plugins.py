"""Test runs and stack traces through the module: pytest runs, Python tracebacks and Java traces."""
import json

import zantibrel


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
