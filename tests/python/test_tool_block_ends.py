"""A test runner's or compiler's block ends where its tool's output ends: a line of another tool
before, inside or after the block is not the block's to drop, and comes back; a one-line form speaks
for its own command's output alone."""
import json
import re

import pytest

import zantibrel
from tool_runs import RUNNER_STAMP, in_github_step
from yaml_loading import restored

PYTEST_RESULTS = "".join(
    f"tests/test_a.py::test_{name} {'FAILED' if name == 'x' else 'PASSED'}{' ' * 40}[ {percent}%]\n"
    for name, percent in (("w", 25), ("x", 50), ("y", 75), ("z", 100)))

PYTEST_SUMMARY = (
    "=========================== short test summary info ============================\n"
    "FAILED tests/test_a.py::test_x - AssertionError: assert 3 == 4\n"
    "========================= 1 failed, 3 passed in 0.12s ==========================\n"
)

YAMLLINT_REPORT = (
    "deploy.yml\n"
    "  1:1       warning  missing document start \"---\"  (document-start)\n"
    "  4:3       error    duplication of key \"replicas\" in mapping  (key-duplicates)\n"
    "  6:4       error    wrong indentation: expected 4 but found 3  (indentation)\n"
)

SANITIZER_REPORT = (
    "=================================================================\n"
    "==4242==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000010 at pc 0x0000004011a6\n"
    "READ of size 4 at 0x602000000010 thread T0\n"
    "    #0 0x4011a5 in checksum /src/ext/checksum.c:41\n"
)

PYTEST_HEADER = (
    "============================= test session starts ==============================\n"
    "platform linux -- Python 3.12.1, pytest-8.0.0, pluggy-1.4.0\n"
    "rootdir: /work/app\n"
    "collected 4 items\n"
)

PROTOC_ERRORS = "".join(
    f"api/v1/orders/service.proto:{line}:5: error: \"Order{line}\" is not defined.\n" for line in (12, 14, 19))

PLAY_RECAP = "PLAY RECAP *********************************************************************\n"
RECAP_WEB1 = "web1                       : ok=3    changed=1    unreachable=0    failed=0    skipped=0\n"
RECAP_WEB2 = "web2                       : ok=4    changed=0    unreachable=0    failed=0    skipped=0\n"


def go_events(*events):
    return "".join(json.dumps(event, separators=(",", ":")) + "\n" for event in events)


GO_PACKAGE = "example.com/calc"
GO_EVENTS_BEFORE = go_events(
    {"Action": "run", "Package": GO_PACKAGE, "Test": "TestSum"},
    {"Action": "output", "Package": GO_PACKAGE, "Test": "TestSum", "Output": "=== RUN   TestSum\n"},
    {"Action": "output", "Package": GO_PACKAGE, "Test": "TestSum", "Output": "    sum_test.go:9: expected 5, got 4\n"},
    {"Action": "fail", "Package": GO_PACKAGE, "Test": "TestSum", "Elapsed": 0})
GO_EVENTS_AFTER = go_events(
    {"Action": "run", "Package": GO_PACKAGE, "Test": "TestDiv"},
    {"Action": "pass", "Package": GO_PACKAGE, "Test": "TestDiv", "Elapsed": 0.01},
    {"Action": "fail", "Package": GO_PACKAGE, "Elapsed": 0.02})

# name: (text, a line the tool's own compact view holds or None where the text is too short
# for a view, the lines of other tools in the text in input order). Each text is one
# paragraph, so that one plugin reads all of it.
CASES = {
    "yamllint after a short pytest summary": (
        "=== short test summary info ===\nFAILED tests/test_a.py::test_x - AssertionError: assert 3 == 4\n"
        "=== 1 failed, 3 passed in 0.1s ===\n" + YAMLLINT_REPORT, None, YAMLLINT_REPORT.splitlines()),
    "yamllint after a pytest summary": (
        PYTEST_RESULTS + PYTEST_SUMMARY + YAMLLINT_REPORT, "PYTEST: passed=3 failed=1",
        YAMLLINT_REPORT.splitlines()),
    "sanitizer report before a pytest header": (
        SANITIZER_REPORT + PYTEST_HEADER, "collected 4 items", SANITIZER_REPORT.splitlines()),
    "line between two pytest result lines": (
        "tests/test_api.py::test_get PASSED                                      [ 33%]\n"
        "make[1]: Leaving directory '/src/build'\n"
        "tests/test_api.py::test_put FAILED                                      [ 66%]\n"
        "tests/test_api.py::test_del PASSED                                      [100%]\n",
        "PYTEST: passed=2 failed=1", ["make[1]: Leaving directory '/src/build'"]),
    "line between two protoc diagnostics": (
        "protoc --go_out=gen api/v1/orders/service.proto\n" + PROTOC_ERRORS + "Step 4/9 : RUN make proto\n" +
        PROTOC_ERRORS.replace("error", "warning"),
        "PROTOC: 3 errors, 3 warnings", ["Step 4/9 : RUN make proto"]),
    "line between two play recap hosts": (
        "TASK [install nginx] ***********************************************************\n"
        "changed: [web1]\n" + PLAY_RECAP + RECAP_WEB1 + "Connection to bastion.example.com closed.\n" + RECAP_WEB2,
        "RECAP: web1", ["Connection to bastion.example.com closed."]),
    "line after a play recap": (
        "TASK [install nginx] ***********************************************************\n"
        "changed: [web1]\n" + PLAY_RECAP + RECAP_WEB1 + "Finished: deploying to staging\n",
        "RECAP: web1", ["Finished: deploying to staging"]),
    "line between two go test events": (
        GO_EVENTS_BEFORE + "# example.com/calc [example.com/calc.test]\n" + GO_EVENTS_AFTER,
        "PKG: ", ["# example.com/calc [example.com/calc.test]"]),
}


def stripped_lines(text):
    return [line.strip() for line in text.splitlines()]


def in_order(wanted, lines):
    position = 0
    for line in wanted:
        try:
            position = lines.index(line, position) + 1
        except ValueError:
            return False
    return True


@pytest.mark.parametrize("name", CASES)
def test_another_tools_lines_come_back_in_order_beside_the_tools_view(name):
    text, tool_view, foreign = CASES[name]
    compact = json.loads(zantibrel.compress(text))["tokens"][0]["Text"]
    assert tool_view is None or tool_view in compact
    restored = zantibrel.decompress(zantibrel.compress(text))
    assert in_order([line.strip() for line in foreign], stripped_lines(restored)), restored


# Texts in which no line is the tool's to fold: every line comes back as written, in order,
# each once. The crash line and the tools' headers stand among lines a test runner or a
# playbook run could take for its own.
MIXED_TEXTS = {
    "crash after a pytest error line": (
        "E   assert 3 == 4\nSegmentation fault (core dumped)\ntest session starts\n"
        "==4242==ERROR: AddressSanitizer: heap-use-after-free\n"),
    "crash and play recap header after a rustc warning": (
        "warning: unused variable: `x`\nSegmentation fault (core dumped)\nPLAY RECAP *****\n"
        "ERROR 1064 (42000): You have an error in your SQL syntax\n"),
    "crash and play recap header after a traceback header": (
        "Traceback (most recent call last):\nSegmentation fault (core dumped)\nPLAY RECAP *****\n"
        "error[E0308]: mismatched types\n"),
}


def collapsed_lines(text):
    return [" ".join(line.split()) for line in text.splitlines() if line.strip()]


@pytest.mark.parametrize("name", MIXED_TEXTS)
def test_lines_no_tool_folds_come_back_each_once(name):
    text = MIXED_TEXTS[name]
    restored = zantibrel.decompress(zantibrel.compress(text))
    assert collapsed_lines(restored) == collapsed_lines(text), restored


GCC_BLOCK = "gcc -Wall -c src/mod1.c\n" + "".join(
    f"src/mod{i}.c:{i}:5: warning: unused variable 'v' [-Wunused-variable]\n    {i} |     int v;\n      |         ^\n"
    for i in range(1, 8)) + "src/mod9.c:9:5: error: 'x' undeclared (first use in this function)\n"

CHAINED_TRACEBACK = (
    "Traceback (most recent call last):\n"
    '  File "/srv/app/billing.py", line 12, in price\n'
    "    return table['pricing']\n"
    "KeyError: 'pricing'\n"
    "\n"
    "During handling of the above exception, another exception occurred:\n"
    "\n"
    "Traceback (most recent call last):\n"
    '  File "/srv/app/main.py", line 4, in <module>\n'
    "    price()\n"
    "RuntimeError: no price\n"
)

CMAKE_ERROR = (
    "CMake Error at CMakeLists.txt:12 (find_package):\n"
    '  By not providing "FindFoo.cmake" in CMAKE_MODULE_PATH this project has\n'
    '  asked CMake to find a package configuration file provided by "Foo", but\n'
    "  CMake did not find one.\n"
    "\n"
    '  Could not find a package configuration file provided by "Foo" with any of\n'
    "  the following names:\n"
    "\n"
    "    FooConfig.cmake\n"
    "    foo-config.cmake\n"
    "\n"
    "\n"
    "-- Configuring incomplete, errors occurred!\n"
)

BLOCKS_THAT_GO_ON_PAST_A_BLANK_LINE = {
    "a chained Python traceback": (CHAINED_TRACEBACK, "KeyError: 'pricing'", "RuntimeError: no price"),
    "a CMake error of two paragraphs": (CMAKE_ERROR, "  CMake did not find one.", "    foo-config.cmake"),
}


@pytest.mark.parametrize("block, first, last", BLOCKS_THAT_GO_ON_PAST_A_BLANK_LINE.values(),
                         ids=BLOCKS_THAT_GO_ON_PAST_A_BLANK_LINE.keys())
def test_a_summary_stands_after_the_block_never_between_its_lines(block, first, last):
    lines = zantibrel.decompress(zantibrel.compress(GCC_BLOCK + block)).split("\n")
    summaries = [i for i, line in enumerate(lines) if line.startswith("[SUMMARY]")]
    assert len(summaries) == 1, lines
    # Both lines come back, and no summary stands between them.
    assert lines.index(first) < lines.index(last), lines
    assert not lines.index(first) < summaries[0] < lines.index(last), lines


# Bazel's one-line forms speak for their command's output alone: `bazel version` printed before a build,
# `bazel query` before a test run. (first command's lines, its form, the count of its lines the form does
# not name; the second command's lines, those of them that must come back)
BAZEL_VERSION = (["$ bazel version", "Bazelisk version: v1.19.0", "Build label: 7.4.1",
                  "Build target: @@//src/main/java/com/google/devtools/build/lib/bazel:BazelServer",
                  "Build time: Mon Nov 11 21:24:07 2024 (1731360247)", "Build timestamp: 1731360247",
                  "Build timestamp as int: 1731360247"],
                 "VER 7.4.1 target=@@//src/main/java/com/google/devtools/build/lib/bazel:BazelServer", 4)
BAZEL_QUERY = (["$ bazel query //src/...", "Loading: 1 packages loaded", "//src:lexer_test", "//src:parser_test"],
               "TARGETS[2]: //src:lexer_test, //src:parser_test", 1)
BAZEL_BUILD = ["$ bazel build //...", "INFO: Analyzed 3 targets (0 packages loaded, 0 targets configured).",
               "ERROR: /home/ci/ws/java/com/acme/BUILD:5:13: Building java/com/acme/libshop.jar (2 source files) failed: "
               "(Exit 1): java failed: error executing command (from target //java/com/acme:shop)",
               "java/com/acme/Cart.java:12: error: cannot find symbol", "    return totl;", "           ^",
               "Target //java/com/acme:shop failed to build", "INFO: Elapsed time: 2.514s, Critical Path: 2.10s",
               "FAILED: Build did NOT complete successfully"]
BAZEL_TEST = ["$ bazel test //src/...", "INFO: Analyzed 2 targets (0 packages loaded, 0 targets configured).",
              "INFO: Build completed, 1 test FAILED, 8 total actions", "//src:lexer_test                                          PASSED in 0.3s",
              "==================== Test output for //src:parser_test:", "parser_test.cc:12: Failure",
              "Expected equality of these values:", "=" * 80,
              "//src:parser_test                                         FAILED in 0.5s",
              "Executed 2 out of 2 tests: 1 test passes and 1 fails locally."]
BAZEL_RESULT = re.compile(r"^(\$ |INFO: |ERROR: |FAILED: |Target |Executed |//|=+ Test output|\S+:\d+: )")


@pytest.mark.parametrize("first, second", [(BAZEL_VERSION, BAZEL_BUILD), (BAZEL_QUERY, BAZEL_TEST)],
                         ids=["version then a failing build", "query then a failing test run"])
@pytest.mark.parametrize("place", ["straight on", "after a command line", "in a GitHub Actions step"])
def test_a_bazel_form_speaks_for_its_commands_output_alone(first, second, place):
    lines, form, others = first
    following = second[1:] if place == "straight on" else second
    text = "\n".join(in_github_step(lines + following, "./ci.sh") if place.startswith("in a") else lines + following)
    back = [" ".join(line.split()) for line in RUNNER_STAMP.sub("", restored(text + "\n")).split("\n")]
    assert form not in back or back[back.index(form) + 1] == f"({others} other lines suppressed)", back
    assert in_order([" ".join(line.split()) for line in following if BAZEL_RESULT.match(line)], back), back
