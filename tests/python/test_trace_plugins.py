"""Test runs and stack traces through the module: pytest runs, Python tracebacks and Java traces."""
import json

import zantibrel


def compress(text):
    return json.loads(zantibrel.compress(text))


def test_pytest_verbose_run_becomes_counts_and_its_failure():
    text = (
        "collected 3 items\n"
        "tests/test_a.py::test_one PASSED [ 33%]\n"
        "tests/test_a.py::test_two PASSED [ 66%]\n"
        "tests/test_b.py::test_three FAILED [100%]\n"
    )
    result = compress(text)
    # The slice holds "/", so smart_path may claim it too; pytest wins the
    # 0.9 tie by registry order.
    assert result["tokens"] == [
        {
            "Text": "collected 3 items\ncollected 3 items\n"
            "PYTEST: passed=2 failed=1 skipped=0 errors=0 xfail=0 xpass=0\n"
            "FAILED tests/test_b.py::test_three"
        }
    ]
    assert all(not entries for entries in result["dictionary"].values())
