"""Tool output the real samples did not hold, through the module: what a model reads (the
compact text with its placeholders expanded) and what decompress gives back keep the values
the input held, say what they leave out, count over what they speak for, and rewrite no path
or indentation.

The files under tests/fixtures/tool_output are real output: pytest 9 run with
`--tb=short -rf` on six tests like `def test_a(): assert [0] == [1]`, the same with
pytest-xdist 3.9 (`-n 2 -v`), tsc 4.8 with `--pretty` on a file of fifteen type errors,
protoc 3.21 warning of ten unused imports, cargo 1.95 running twenty-one tests and go 1.19
running twenty (`-v` and `-json`).
"""
import json
import re
from pathlib import Path

import pytest

import zantibrel

FIXTURES = Path(__file__).resolve().parents[1] / "fixtures" / "tool_output"
REAL = Path(__file__).resolve().parents[1] / "fixtures" / "real"
ANSI = re.compile(r"\x1b\[[0-9;]*m")
PLACEHOLDER = re.compile(r"\$\w+")


def dictionary_values(dictionary):
    values = {}
    for name, entries in dictionary.items():
        for entry_map in entries.values() if name == "custom" else [entries]:
            values.update(entry_map)
    return values


def token_text(token):
    kind, payload = next(iter(token.items()))
    if kind == "Repeat":
        return token_text(payload["token"])
    if kind == "Marker":
        return payload["value"]
    if kind == "Diff":
        return payload["base"] + payload["patch"]
    return payload


def view(text):
    """(what a model reads, the path legend's values, what decompress gives back)."""
    result = json.loads(zantibrel.compress(text))
    values = dictionary_values(result["dictionary"])
    read = "".join(token_text(token) for token in result["tokens"])
    for _ in range(10):
        read = PLACEHOLDER.sub(lambda m: values.get(m.group(0), m.group(0)), read)
    return read, result["dictionary"]["paths"].values(), zantibrel.decompress(json.dumps(result))


SQLITE_REPORT = (
    "Parse error near line 10: no such column: x\n"
    "  SELECT total / 0, x FROM orders;\n"
    "                    ^--- error here\n"
    "Parse error near line 11: no such column: y\n"
    "  SELECT id FROM orders WHERE total > 100 AND y = 3;\n"
    "                                error here ---^\n"
)

# Apache's "%D" (microseconds) after a combined line; the unit is nowhere in the line.
ACCESS_WITH_MICROSECONDS = "".join(
    f'127.0.0.1 - - [12/Dec/2026:21:40:1{i} +0000] "{method} {path} HTTP/1.1" {status} 64 "-" "curl/7.88.1" {micros}\n'
    for i, (method, path, status, micros) in enumerate([
        ("GET", "/api/orders", 200, 1534), ("POST", "/api/checkout", 500, 250033),
        ("GET", "/api/orders", 200, 87), ("POST", "/api/checkout", 502, 30000001),
        ("GET", "/missing", 404, 45), ("GET", "/api/orders", 200, 1301),
    ])
)

SYSLOG_FRAMES = (
    "Dec 12 21:40:13 web1 shop[4242]: Traceback (most recent call last):\n"
    'Dec 12 21:40:13 web1 shop[4242]:   File "/srv/shop/app.py", line 42, in handle\n'
    "Dec 12 21:40:13 web1 shop[4242]:     total = cart.total / count\n"
    "Dec 12 21:40:13 web1 shop[4242]: ZeroDivisionError: division by zero\n"
    "Dec 12 21:40:15 web1 systemd-coredump[4250]: Stack trace of thread 4244:\n"
    "Dec 12 21:40:15 web1 systemd-coredump[4250]:     #0  0x00007f1 __strlen_avx2 (libc.so.6 + 0x1a2b3)\n"
    "Dec 12 21:40:15 web1 systemd-coredump[4250]:     #1  0x0000555 handle_request (shop + 0x1234)\n"
)

ANT_JAVAC = (
    "compile:\n"
    "    [javac] Compiling 3 source files to /home/dev/shop/build/classes\n"
    "    [javac] /home/dev/shop/src/web/Checkout.java:3: error: cannot find symbol\n"
    "    [javac]     Cart cart = new Cart();\n"
    "    [javac]     ^\n"
    "    [javac] /home/dev/shop/src/web/Checkout.java:7: error: incompatible types: String cannot be converted to int\n"
    "    [javac] /home/dev/shop/src/model/Order.java:12: error: missing return statement\n"
    "    [javac] /home/dev/shop/src/model/Order.java:20: error: missing return statement\n"
    "    [javac] 4 errors\n"
)

RATES = (
    "suite /home/dev/shop/test/unit/cart_test: 1200 assertions, 540.6 assertions/s\n"
    "suite /home/dev/shop/test/unit/order_test: 800 assertions, 610.2 assertions/s\n"
    "FAILED: /home/dev/shop/test/unit/price_test.c:17: expected 3 got 4\n"
)

# A minitest run: its rates have four decimals and the last ends a sentence.
MINITEST_RUN = (
    "Run options: --seed 4242\n\n# Running:\n\n..F.\n\n"
    "Finished in 0.004761s, 840.1596 runs/s, 2100.8514 assertions/s.\n\n"
    "  1) Failure:\nCartTest#test_total [/home/dev/shop/test/cart_test.rb:17]:\nExpected: 3\n  Actual: 4\n\n"
    "4 runs, 10 assertions, 1 failures, 0 errors, 0 skips\n"
)

# Two requests failing alike: the second trace folds into a repeat of the first.
JAVA_TWO_TRACES = (
    'Exception in thread "http-1" java.lang.IllegalStateException: cart is empty\n'
    "\tat com.shop.web.Checkout.submit(Checkout.java:42)\n"
    "\tat com.shop.web.Router.dispatch(Router.java:88)\n"
    "\tat com.shop.web.Server.handle(Server.java:120)\n"
    "\tat com.shop.web.Worker.run(Worker.java:31)\n"
    "\tat java.base/java.lang.Thread.run(Thread.java:833)\n"
) * 2

# An uncaught trace, and a trace a logger printed twice without "Exception in thread".
JAVA_UNCAUGHT_AND_PRINTED = (
    'Exception in thread "main" java.lang.IllegalStateException: cart is empty\n'
    "\tat com.shop.web.Checkout.submit(Checkout.java:42)\n"
    "\tat com.shop.web.Router.dispatch(Router.java:88)\n"
    "\tat java.base/java.lang.Thread.run(Thread.java:833)\n"
    "2026-12-15 10:00:01 ERROR [http-2] c.s.w.Cart - bad quantity\n"
) + (
    'java.lang.NumberFormatException: For input string: "12x"\n'
    "\tat java.base/java.lang.NumberFormatException.forInputString(NumberFormatException.java:67)\n"
    "\tat java.base/java.lang.Integer.parseInt(Integer.java:662)\n"
    "\tat com.shop.web.Cart.quantity(Cart.java:12)\n"
    "\tat com.shop.web.Router.dispatch(Router.java:88)\n"
) * 2

# A build log cut in two by a paragraph of another voice: two slices.
GCC_TWO_BLOCKS = (
    "make[1]: Entering directory '/home/dev/shop/build'\n"
    "gcc -Wall -c ../src/cart.c -o cart.o\n"
    "../src/cart.c: In function 'total':\n"
    "../src/cart.c:5:61: error: 'struct item' has no member named 'cost'\n"
    "    5 |     for (int i = 0; i < n; i++) t += items[i].qty * items[i].cost;\n"
    "      |                                                             ^\n"
    "../src/cart.c:6:16: error: 'count' undeclared (first use in this function)\n"
    "    6 |     return t / count;\n"
    "      |                ^~~~~\n"
    "make[1]: *** [Makefile:12: cart.o] Error 1\n"
    "\n"
    "Checking the inventory database for stale rows before the next step of the build.\n"
    "Nothing to do for the inventory tables in this run.\n"
    "\n"
    "gcc -Wall -c ../src/tax.c -o tax.o\n"
    "../src/tax.c:9:12: error: 'rate' undeclared (first use in this function)\n"
    "    9 |     return rate * amount;\n"
    "      |            ^~~~\n"
    "../src/tax.c:14:5: error: implicit declaration of function 'round_cents' [-Wimplicit-function-declaration]\n"
    "   14 |     round_cents(total);\n"
    "      |     ^~~~~~~~~~~\n"
    "make[1]: *** [Makefile:15: tax.o] Error 1\n"
    "make[1]: Leaving directory '/home/dev/shop/build'\n"
)

OTHER_VOICE = (
    "\nChecking the inventory database for stale rows before the next step of the build.\n"
    "Nothing to do for the inventory tables in this run.\n\n"
)


def cut_by_other_voice(text, word):
    """The text with another voice's paragraph before the line holding word."""
    at = text.rfind("\n", 0, text.index(word)) + 1
    return text[:at] + OTHER_VOICE + text[at:]


# A Maven build in surefire's shape: a count line for each test class, then their total.
MAVEN_TESTS = (
    "[INFO] Scanning for projects...\n"
    "[INFO] \n"
    "[INFO] Building shop 1.0\n"
    "[INFO] --- maven-compiler-plugin:3.10.1:compile (default-compile) @ shop ---\n"
    "[INFO] Compiling 4 source files to /home/dev/shop/target/classes\n"
    "[INFO] \n"
    "[INFO] --- maven-surefire-plugin:3.0.0:test (default-test) @ shop ---\n"
    "[INFO] -------------------------------------------------------\n"
    "[INFO]  T E S T S\n"
    "[INFO] -------------------------------------------------------\n"
    "[INFO] Running shop.CartTest\n"
    "[INFO] Tests run: 3, Failures: 0, Errors: 0, Skipped: 0, Time elapsed: 0.031 s - in shop.CartTest\n"
    "[INFO] Running shop.ItemTest\n"
    "[INFO] Tests run: 2, Failures: 0, Errors: 0, Skipped: 0, Time elapsed: 0.002 s - in shop.ItemTest\n"
    "[INFO] \n"
    "[INFO] Results:\n"
    "[INFO] \n"
    "[INFO] Tests run: 5, Failures: 0, Errors: 0, Skipped: 0\n"
    "[INFO] \n"
    "[INFO] --- maven-jar-plugin:3.3.0:jar (default-jar) @ shop ---\n"
    "[INFO] Building jar: /home/dev/shop/target/shop-1.0.jar\n"
    "[INFO] ------------------------------------------------------------------------\n"
    "[INFO] BUILD SUCCESS\n"
    "[INFO] ------------------------------------------------------------------------\n"
    "[INFO] Total time:  2.345 s\n"
)
PYTEST_VERBOSE = (REAL / "pytest" / "verbose.txt").read_text()

CARGO_TEST = (FIXTURES / "cargo_test_twenty_one.txt").read_text()

GO_TEST = (FIXTURES / "go_test_twenty.txt").read_text()
GO_TEST_JSON = (FIXTURES / "go_test_json_twenty.txt").read_text()

# A runner's log in GitHub Actions' shape: a build step, then a test step that fails.
CI_RUN = "".join(f"{line}\n" for line in (
    "[Pipeline] { (Build)", *(f"compiling unit {i}" for i in range(1, 13)), "[Pipeline] }",
    "[Pipeline] { (Test)", *(f"running test {i}" for i in range(1, 301)), "[Pipeline] }",
    "[Pipeline] { (Report)", "error: 3 tests failed", "[Pipeline] }", "Finished: FAILURE",
))

COUNT_LINE = re.compile(
    r"^(?:PYTEST:|\[JUNIT\] Tests|\[MAVEN\] BUILD|PROTOC:|\[(?:GO )?TEST\] \d|SUMMARY: \d+ packages"
    r"|CI\|(?:BLOCK )?SUMMARY).*$", re.MULTILINE)


@pytest.mark.parametrize("text, counts", [
    pytest.param(cut_by_other_voice(PYTEST_VERBOSE, "test_pricing.py::test_ten_percent_off[100-90]"), [
        "PYTEST: passed=2 failed=1 skipped=0 errors=0 xfail=0 xpass=0 in this block",
        "PYTEST: passed=2 failed=1 skipped=1 errors=1 xfail=0 xpass=0 in this block",
        "PYTEST: passed=4 failed=2 skipped=1 errors=1 xfail=0 xpass=0",  # the run's own summary line
    ], id="pytest -v cut in its results"),
    pytest.param(MAVEN_TESTS, [
        "[JUNIT] Tests run: 5, Failures: 0, Errors: 0, Skipped: 0",
        "[MAVEN] BUILD SUCCESS: 4 source files compiled, 5 tests (0 failed) (2.345 s)",
    ], id="surefire class lines and their total"),
    pytest.param(cut_by_other_voice(MAVEN_TESTS, "[INFO] --- maven-jar-plugin"), [
        "[JUNIT] Tests run: 5, Failures: 0, Errors: 0, Skipped: 0",
    ], id="surefire total and the build status in two blocks"),
    pytest.param(CARGO_TEST, [
        "[TEST] 18 passed, 2 failed, 1 ignored (details below)",
    ], id="cargo test whole"),
    pytest.param(cut_by_other_voice(CARGO_TEST, "test tests::adds_one_to_2 ... ok"), [
        "[TEST] 10 passed, 1 failed, 0 ignored in this block (details below)",
    ], id="cargo test cut in its results"),
    pytest.param(cut_by_other_voice(GO_TEST, "=== RUN   TestAddOneTo11"),
                 ["[GO TEST] 9 passed, 1 failed in this block"] * 2, id="go test -v cut in its results"),
    pytest.param(cut_by_other_voice(GO_TEST_JSON, '"Test":"TestAddOneTo11"'),
                 # Only the second part holds the package's own result: there it is a failed package.
                 ["SUMMARY: 1 packages, 10 tests, 9 passed, 1 failed, 0 skipped in this block",
                  "SUMMARY: 1 packages (1 failed), 10 tests, 9 passed, 1 failed, 0 skipped in this block"],
                 id="go test -json cut in its events"),
    # The first block's stage closes before Jenkins' verdict on it: that block comes back as written.
    pytest.param(cut_by_other_voice(CI_RUN, "[Pipeline] { (Test)"), [
        "CI|BLOCK SUMMARY|provider=jenkins status=failed steps=3 errors=2 warn=0 art=0 cache=0 retry=0",
    ], id="CI runner log cut between its steps"),
    pytest.param((FIXTURES / "protoc_unused_imports.txt").read_text(), [
        "PROTOC: 0 errors, 10 warnings in this block",
    ], id="protoc"),
])
def test_a_count_line_counts_what_it_speaks_for_or_says_it_is_one_blocks(text, counts):
    read, _, _ = view(text)
    assert COUNT_LINE.findall(read) == counts


# A bazel test run: the failing test's output stands between its header and a rule.
BAZEL_TEST = (
    "INFO: Analyzed 5 targets (12 packages loaded, 140 targets configured).\n"
    "INFO: Found 1 target and 4 test targets...\n"
    "FAIL: //shop/cart:cart_test (see /home/dev/.cache/bazel/_bazel_dev/abc/execroot/shop/bazel-out/k8-fastbuild/testlogs/shop/cart/cart_test/test.log)\n"
    "INFO: From Testing //shop/cart:cart_test:\n"
    "==================== Test output for //shop/cart:cart_test:\n"
    "cart_test.cc:12: Failure\n"
    "Expected equality of these values:\n"
    "  total\n"
    "    Which is: 4\n"
    "  3\n"
    "====================================================\n"
    "FAIL: //shop/tax:tax_test (see /home/dev/.cache/bazel/_bazel_dev/abc/execroot/shop/bazel-out/k8-fastbuild/testlogs/shop/tax/tax_test/test.log)\n"
    "INFO: Elapsed time: 3.210s, Critical Path: 2.80s\n"
    "INFO: 12 processes: 4 internal, 8 linux-sandbox.\n"
    "INFO: Build completed, 2 tests FAILED, 12 total actions\n"
    "//shop/cart:cart_test                                                    FAILED in 0.4s\n"
    "  /home/dev/.cache/bazel/_bazel_dev/abc/execroot/shop/bazel-out/k8-fastbuild/testlogs/shop/cart/cart_test/test.log\n"
    "//shop/order:order_test                                                  PASSED in 0.3s\n"
    "//shop/price:price_test                                                  PASSED in 0.2s\n"
    "//shop/tax:tax_test                                                      FAILED in 0.5s\n"
    "  /home/dev/.cache/bazel/_bazel_dev/abc/execroot/shop/bazel-out/k8-fastbuild/testlogs/shop/tax/tax_test/test.log\n"
    "\n"
    "Executed 4 out of 4 tests: 2 tests pass and 2 fail locally.\n"
    "There were tests whose specified size is too big. Use the --test_verbose_timeout_warnings command line option to see which ones these are.\n"
)

REDIS_TWO_SERVERS = "".join(
    f"{pid}:M 12 Dec 2026 21:40:1{i}.101 {mark} {message}\n"
    for i, (pid, mark, message) in enumerate([
        (4242, "*", "Ready to accept connections"), (4243, "*", "Ready to accept connections"),
        (4242, "#", "WARNING overcommit_memory is set to 0"), (4243, "#", "WARNING overcommit_memory is set to 0"),
    ])
)


def test_a_report_quoting_a_statement_keeps_its_numbers():
    read, _, restored = view(SQLITE_REPORT)
    for kept in ("near line 10", "near line 11", "total / 0", "total > 100", "y = 3"):
        assert kept in read and kept in restored


def test_a_duration_of_no_stated_unit_is_never_scaled():
    read, _, _ = view(ACCESS_WITH_MICROSECONDS * 4)
    for scaled in ("1534000", "250033000", "30000001000"):
        assert scaled not in read


def test_an_access_line_the_restore_cannot_write_back_stays_as_written():
    line = '127.0.0.1 - alice [12/Dec/2026:21:40:13 +0000] "GET /a HTTP/2.0" 200 5 "-" "curl/8" 0.004\n'
    _, _, restored = view(line)
    assert restored == line


def test_a_warning_mark_is_no_error_and_two_servers_stay_apart():
    read, _, _ = view(REDIS_TWO_SERVERS)
    assert "ERR" not in read and "!REDIS" not in read
    assert "4242" in read and "4243" in read


def test_syslog_keeps_the_indentation_of_its_messages():
    read, _, restored = view(SYSLOG_FRAMES)
    assert restored == SYSLOG_FRAMES
    assert '|  File "/srv/shop/app.py"' in read
    assert "|    #0  0x00007f1" in read


@pytest.mark.parametrize("text, kept_lines", [
    (ANT_JAVAC, [line for line in ANT_JAVAC.splitlines() if "error:" in line]),
    (RATES, []),
    (MINITEST_RUN, []),
])
def test_a_path_placeholder_stands_for_a_path_only(text, kept_lines):
    read, legend, _ = view(text)
    for value in legend:
        assert " " not in value and not value.startswith("[") and "/" in value, value
    assert "assertions" not in legend
    for line in kept_lines:
        assert line in read.splitlines()


def test_a_colour_code_stays_out_of_a_path_placeholder():
    _, legend, _ = view((FIXTURES / "tsc_pretty.txt").read_text())
    assert not any(re.match(r"\d+m", value) for value in legend)


@pytest.mark.parametrize("sample", ["pytest_tb_short_six.txt", "pytest_xdist_tb_short.txt"])
def test_pytest_short_tracebacks_name_every_failing_test_with_its_message(sample):
    text = (FIXTURES / sample).read_text()
    read, _, _ = view(text)
    lines = read.splitlines()
    # A parallel worker's result line keeps its worker (as written, or its blanks made one).
    for worker, test in re.findall(r"^(\[gw\d+\] \[\s*\d+%\]) FAILED (\S+)", text, re.MULTILINE):
        assert f"{worker} FAILED {test}" in [line.rstrip() for line in lines]
    for name in "abcdef":
        at = lines.index(f"test_six.py:{'abcdef'.index(name) + 1}: in test_{name}")
        # The source line and its carets between them are counted.
        assert lines[at + 1] == "(2 other lines suppressed)"
        assert lines[at + 2].endswith("assert [0] == [1]") and lines[at + 2].startswith("E ")
        assert any(line.startswith("FAILED ") and f"::test_{name}" in line for line in lines)


def test_tsc_keeps_the_reasons_under_an_error_and_counts_no_block_as_the_run():
    read, _, _ = view((FIXTURES / "tsc_pretty.txt").read_text())
    plain = ANSI.sub("", read)
    for reason in ("Types of property 'sku' are incompatible.",
                   "Type 'number' is not assignable to type 'string'.",
                   "Object literal may only specify known properties, and 'extra' does not exist in type 'Item'."):
        assert reason in plain
    assert "Found 15 errors" in plain
    for count in re.findall(r"\[TSC\][^\n]*", plain):
        assert count.endswith("in this block"), count


@pytest.mark.parametrize("text, summary", [
    (JAVA_TWO_TRACES, "[BLOCK SUMMARY] 2 exceptions: 2 IllegalStateException"),
    (JAVA_UNCAUGHT_AND_PRINTED, "[BLOCK SUMMARY] 3 exceptions: 2 NumberFormatException, 1 IllegalStateException"),
])
def test_an_exception_count_counts_every_trace_and_says_it_is_one_blocks(text, summary):
    read, _, restored = view(text)
    assert re.findall(r"\[(?:BLOCK )?SUMMARY\][^\n]*", read) == [summary]
    for line in text.splitlines():
        assert "Exception" not in line or line in restored.splitlines(), line


def test_a_build_logs_counts_say_they_are_per_block_and_its_code_frames_are_counted():
    read, _, _ = view(GCC_TWO_BLOCKS)
    summaries = re.findall(r"\[SUMMARY\][^\n]*", read)
    assert len(summaries) == 2 and all(line.endswith("in this block") for line in summaries), summaries
    assert read.count("(2 code frame lines suppressed)") == 4


def test_a_failing_tests_output_stays_and_what_a_report_leaves_out_is_counted():
    read, _, _ = view(BAZEL_TEST)
    lines = read.splitlines()
    for kept in ("Expected equality of these values:", "Which is: 4", "cart_test.cc:12: Failure"):
        assert kept in lines
    assert any(re.fullmatch(r"\(\d+ other lines suppressed\)", line) for line in lines)


CMAKE_CONFIGURE = (
    "-- The CXX compiler identification is GNU 13.2.0\n"
    "-- The Fortran compiler identification is GNU 13.2.0\n"
    "-- Detecting CXX compiler ABI info\n"
    "-- Detecting CXX compiler ABI info - done\n"
    "-- Check for working CXX compiler: /opt/gcc-13/bin/g++ - skipped\n"
    "-- Check for working Fortran compiler: /opt/gcc-13/bin/gfortran - skipped\n"
    "-- Configuring done\n"
    "-- Generating done\n"
    "-- Build files have been written to: /home/dev/shop/build\n"
)


def test_a_cmake_check_keeps_its_language_compiler_and_result():
    read, _, restored = view(CMAKE_CONFIGURE)
    for back in (read, restored):
        assert re.search(r"CXX compiler /opt/gcc-13/bin/g\+\+ skipped", back), back
        assert re.search(r"Fortran compiler /opt/gcc-13/bin/gfortran skipped", back), back
        assert "Fortran=GNU 13.2.0" in back, back


@pytest.mark.parametrize("prose", [
    "use 'hg resolve' to retry unresolved file merges or 'hg merge --abort' to abandon\n",
    "the request below failed twice in a row before the retry budget ran out\n",
])
def test_a_json_document_after_other_text_comes_back_without_its_marker(prose):
    document = '{\n  "msg": "request failed",\n  "code": 7\n}\n'
    _, _, restored = view(prose + "\n" + document)
    assert restored.startswith(prose) and "$JSON" not in restored, restored
    assert json.loads(restored[len(prose):]) == json.loads(document)
