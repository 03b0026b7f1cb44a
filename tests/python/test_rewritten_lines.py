"""A line rewritten in place by carriage returns comes back as the terminal
showed it last: the last state that shows text, never a state of blanks or
invisible bytes, and never a terminal code cut in two."""
import re

import pytest

import zantibrel

FAILED_LINE = "test_54789 FAILED zq275632"


def restored(text):
    return zantibrel.decompress(zantibrel.compress(text))


# What follows the carriage return: nothing of it shows on a terminal.
INVISIBLE_STATES = {
    "blank": " ",
    "tab": "\t",
    "no-break space": "\u00a0",
    "blanks and a backspace": "  \b",
    "control byte": "\x01",
    "NUL": "\x00",
    "bell": "\a",
    "delete": "\x7f",
    "zero-width space": "\u200b",
    "erase-line code": "\x1b[K",
    "window title ended by a bell": "\x1b]0;title\x07",
    "window title ended by a string terminator": "\x1b]2;make check\x1b\\",
    "second carriage return": "\r",
}


@pytest.mark.parametrize("state", INVISIBLE_STATES.values(), ids=INVISIBLE_STATES.keys())
def test_a_state_that_shows_nothing_leaves_the_line_before_it(state):
    # The second line makes a plugin take the slice.
    back = restored(f"zq096889 = 42\r{state}\n{FAILED_LINE}\n")
    assert back.split("\n")[:2] == ["zq096889 = 42", FAILED_LINE]


GITLAB_JOB = (
    "Running with gitlab-runner 17.2.1 (4b1fe1a9)\n"
    "section_start:1718000000:step_script\r\x1b[0KExecuting step_script\n"
    "$ make check\n"
    "cc -c main.c\n"
    "main.c:3:1: error: expected ';' before '}' token\n"
    "make: *** [Makefile:3: check] Error 1\n"
    "section_end:1718000001:step_script\r\x1b[0K\n"
    "ERROR: Job failed: exit code 2\n"
)

CUT_CODE = re.compile(r"(?<!\x1b)\[[0-2]?K")


def test_a_gitlab_section_line_loses_no_byte_of_its_erase_line_code_alone():
    back = restored(GITLAB_JOB)
    assert not CUT_CODE.search(back), back
    # The code clears the line for the state after its carriage return: it
    # goes with the return, and opens no line of its own.
    assert not any(line.startswith("\x1b[0K") for line in back.split("\n")), back
    # Why the job failed stays readable, whatever form the step takes.
    for said in ("expected ';' before '}' token", "Job failed: exit code 2"):
        assert said in back, back
