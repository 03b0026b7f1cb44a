"""A number a summary states is the count of what it names over the run it speaks for, through the
module, alone, after the run's command and inside a GitHub Actions step (the count sweep of
bench/count_sweep.py found each case): vite's HMR summary counts a module once however many update
lines name it; CloudFormation's event count tells every event's state, a row with no reason after its
state and a listing's first row too; a fold of webpack's module groups counts the groups, and the lines
it folds where they stood; Python's exception summary counts each exception once where Python writes it,
an exception group's sub-exceptions too, and numbers a repeat among its type; a CI step's error and
warning counts count the lines that say the word, not a package whose name holds its letters, nor a file,
a flag or an identifier, and its error line quotes the line that reports the error."""
import random
import re

import pytest

from tool_runs import placed
from yaml_loading import restored

import tool_failures  # noqa: E402 (bench/, which tool_runs puts on the path)

PLACES = ("alone", "after its command", "in a GitHub Actions step")
VITE_DEV = [
    "  VITE v5.0.12  ready in 320 ms", "", "  ➜  Local:   http://localhost:5173/",
    "10:15:03 AM [vite] hmr update /src/App.vue, /src/style.css",
    "10:15:09 AM [vite] hmr update /src/App.vue (x2)",
    "10:16:02 AM [vite] hmr update /src/App.vue",
    "10:16:30 AM [vite] hmr update /src/components/Cart.vue"]
VITE_BUILD_WITH_MODULE_GROUPS = [
    "vite v5.0.12 building for production...", "transforming...", "✓ 80 modules transformed.",
    "modules by path ./src/ 954 bytes", "  modules by path ./src/components/*.js 216 bytes",
    "    ./src/components/Cart.js 106 bytes [built] [code generated]",
    "    ./src/components/Header.js 97 bytes [built] [code generated]", "  modules by path ./src/*.js 522 bytes",
    "    ./src/index.js 371 bytes [built] [code generated]", "    ./src/cart.js 74 bytes [built] [code generated]",
    "computing gzip size...", "✓ built in 1.20s"]
STACK = "2024-06-10T12:{:02d}:00.000Z  shop  AWS::CloudFormation::Stack  {}"
STACK_EVENTS = [STACK.format(0, "CREATE_IN_PROGRESS  User Initiated")] + [
    f"2024-06-10T12:{minute:02d}:30.000Z  Res{minute}  AWS::S3::Bucket  {state}"
    for minute in range(1, 9) for state in ("CREATE_IN_PROGRESS  Resource creation Initiated", "CREATE_COMPLETE")
] + [STACK.format(9, "CREATE_COMPLETE")]
# (what the run is, its lines, its command, the summary's lines, the numbers each must state, the places
# where it is summed up: a short failing CI step comes back as written)
CASES = [
    ("vite's HMR updates naming a module again", VITE_DEV, "npx vite", r"^\[HMR\] (\d+) modules updated; (\d+) line",
     [("3", "1")], PLACES[:2]),
    ("CloudFormation's events, the stack's first", STACK_EVENTS, "aws cloudformation describe-stack-events",
     r"^EVENTS: CREATE_COMPLETE=(\d+) CREATE_IN_PROGRESS=(\d+)$", [("9", "9")], PLACES[:2]),
    ("webpack's module groups in a build's output", VITE_BUILD_WITH_MODULE_GROUPS, "npx vite build",
     r"^\[MODULES\] (\d+) module groups$|^\((\d+) module group lines suppressed\)$", [("3", None), (None, "7")],
     PLACES[:2]),
    ("Python 3.13's exception group, two tasks failing alike", tool_failures.python313_exception_group(random.Random(0)),
     "python stock.py", r"^\[BLOCK SUMMARY\] (\d+) exceptions: (.*)$|^\[DUPLICATE\] Similar (\S+) #(\d+):",
     [(None, None, "ConnectionError", "2"), ("4", "2 ConnectionError, 1 ExceptionGroup, 1 ValueError", None, None)],
     PLACES[:2]),
    ("a GitHub Actions job installing liberror-perl", tool_failures.github_actions_job(random.Random(0)),
     "gh run view 9301 --log-failed", r"^CI\|BLOCK SUMMARY\|.* errors=(\d+) warn=(\d+) |^CI\|STEP\|n=Run (\S+).* e=(\d+) w=(\d+)$",
     [("3", "2", None, None, None), (None, None, "sudo", "0", "0"), (None, None, "npm", "0", "2"),
      (None, None, "npm", "3", "0")], PLACES[:2]),
]


@pytest.mark.parametrize("lines, command, summary, numbers, place", [
    pytest.param(*case[1:5], place, id=f"{case[0]}, {place}") for case in CASES for place in case[5]])
def test_a_summary_states_the_count_of_what_it_names(lines, command, summary, numbers, place):
    back = restored(placed(lines, place, command))
    stated = [found.groups() for line in back.split("\n") for found in [re.match(summary, line)] if found]
    assert stated == numbers, back


# Lines of a build's commands naming a file, a flag, an identifier or a package that holds an error's word.
NAME_LINES = ["cc -o error_utils error_utils.c", "gcc -Wno-error=unused -c src/error.c", "rm -f error.log",
              "javac -d out src/ErrorHandler.java", "cp errors.o build/", "   Compiling error-chain v0.12.4"]


def failing_github_step(name_line, after_checkout):
    """A GitHub Actions step that runs a command printing `name_line` and fails, stamped as its runner
    writes it: after a passing checkout step, or alone, its output then long enough that its summary is
    shorter than it."""
    stamp = "2024-05-02T10:00:00.0000000Z "
    progress = [f"remote: Counting objects: {i * 100 // 30:3d}% ({i}/30)        " for i in range(1, 31)]
    checkout = ["##[group]Run actions/checkout@v4", "with:", "  fetch-depth: 1", "##[endgroup]", *progress]
    compiled = [] if after_checkout else [f"cc -c src/unit_{i}.c -o build/unit_{i}.o" for i in range(250)]
    step = ["##[group]Run make test", "make test", "##[endgroup]", name_line, *compiled,
            "##[error]Process completed with exit code 2."]
    return "".join(stamp + line + "\n" for line in (checkout if after_checkout else []) + step)


@pytest.mark.parametrize("after_checkout, steps, lines", [(True, 2, 3), (False, 1, 253)],
                         ids=["after a checkout step", "alone"])
@pytest.mark.parametrize("name_line", NAME_LINES)
def test_a_name_holding_an_error_word_is_no_error_of_its_step(name_line, after_checkout, steps, lines):
    back = restored(failing_github_step(name_line, after_checkout))
    summary = [line for line in back.split("\n") if line.startswith(("CI|BLOCK", "CI|STEP|n=Run make", "!CI|ERROR|"))]
    assert summary == [
        f"CI|BLOCK SUMMARY|provider=github_actions status=failed steps={steps} errors=1 warn=0 art=0 cache=0 retry=0",
        f"CI|STEP|n=Run make test st=failed l={lines} e=1 w=0",
        "!CI|ERROR|s=Run make test msg=Process completed with exit code 2."], back
    assert name_line in back.split("\n")
