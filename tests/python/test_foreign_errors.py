"""Error blocks of two tools in one paragraph: whichever plugin takes the paragraph, every
error line of both tools stays readable in the compact text and in the restored text."""
import itertools
import json

import pytest

import zantibrel
from test_real_output import unreadable_failures

ERROR_BLOCKS = {
    "pytest": "FAILED tests/test_api.py::test_get - AssertionError: assert 500 == 200\n",
    "pytest_verbose": "tests/test_api.py::test_get FAILED                      [ 50%]\n",
    "ansible": "fatal: [web1]: FAILED! => {\"changed\": false, \"msg\": \"Permission denied\"}\n",
    "ansible_task": "TASK [install nginx] ***\nfatal: [web1]: FAILED! => {\"msg\": \"No package matching 'nginx' found\"}\n",
    "rustc": "error[E0308]: mismatched types\n  --> src/main.rs:12:18\n"
             "error: could not compile `myapp` (bin \"myapp\") due to 1 previous error\n",
    "go_test": "--- FAIL: TestSum (0.00s)\n    sum_test.go:9: expected 5, got 4\nFAIL\tgithub.com/acme/calc\t0.002s\n",
    "gcc": "src/main.c:5:3: error: 'x' undeclared (first use in this function)\n",
    "terraform": "Error: Invalid reference\n  on main.tf line 3, in resource \"aws_s3_bucket\" \"b\":\n",
    "helm": "Error: INSTALLATION FAILED: cannot re-use a name that is still in use\n",
    "python": "Traceback (most recent call last):\n  File \"app.py\", line 3, in <module>\n"
              "ZeroDivisionError: division by zero\n",
    "java": "Exception in thread \"main\" java.lang.NullPointerException: boom\n\tat com.acme.App.main(App.java:5)\n",
    "sshd": "sshd[123]: Connection refused by 10.0.0.1 port 22\n",
    "protoc": "api.proto:12:5: error: \"Foo\" is not defined.\n",
    "pulumi": "error: update failed\n    aws:s3:Bucket (logs):\n      error: creating bucket: AccessDenied\n",
    "maven": "[ERROR] Failed to execute goal org.apache.maven.plugins:maven-compiler-plugin:3.1:compile "
             "(default-compile) on project app: Compilation failure\n",
    "bazel": "ERROR: /src/BUILD:3:10: Compiling main.cc failed: (Exit 1)\n",
}


def test_failure_line_and_another_tools_errors_come_back_once_each():
    text = ("FAILED tests/test_api.py::test_get - AssertionError: assert 500 == 200\n"
            "error[E0308]: mismatched types\n  --> src/main.rs:12:18\n"
            "error: could not compile `myapp` (bin \"myapp\") due to 1 previous error\n")
    assert zantibrel.decompress(zantibrel.compress(text)) == text


@pytest.mark.parametrize("first, second", list(itertools.permutations(ERROR_BLOCKS, 2)))
def test_every_error_line_of_both_tools_stays_readable(first, second):
    text = ERROR_BLOCKS[first] + ERROR_BLOCKS[second]
    result = json.loads(zantibrel.compress(text))
    assert unreadable_failures(text, result) == []
    restored = zantibrel.decompress(json.dumps(result))
    assert unreadable_failures(text, {"tokens": [{"Text": restored}], "dictionary": {}}) == []
    assert restored.count(ERROR_BLOCKS[first].splitlines()[0].strip()) <= text.count(
        ERROR_BLOCKS[first].splitlines()[0].strip())
