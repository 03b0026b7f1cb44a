"""A tool's run where it stands in a log, and what its restore leaves out unsaid.

A run stands alone, after its command line at a prompt, coloured as a terminal tool colours it, or
inside a failing GitHub Actions step (the runner's time stamp before each line). `uncounted` tells
the lines of a text that neither come back nor are counted by a note where they stood, read as the
uncounted sweep reads them (bench/uncounted_sweep.py) but with no compact form excusing a line: a
summary stands only for what it counts.
"""
import re
import sys
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bench"))
import uncounted_sweep  # noqa: E402
from colour_twins import COLOURINGS  # noqa: E402
from yaml_loading import restored  # noqa: E402

PLACES = ("alone", "after its command", "coloured", "in a GitHub Actions step")
# The time stamp a CI runner opens each line with: the restore takes it off, a change the README names.
RUNNER_STAMP = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d+Z ?", re.M)


def in_github_step(lines, command):
    step = ([f"##[group]Run {command}", command, "shell: /usr/bin/bash -e {0}", "##[endgroup]"] + lines
            + ["##[error]Process completed with exit code 1."])
    return [f"2024-06-10T12:00:{at // 10:02d}.{at:07d}Z {line}" for at, line in enumerate(step)]


def placed(lines, place, command):
    """The text of a run's lines in one of PLACES; `command` is the command line that printed it."""
    if place == "after its command":
        lines = [f"$ {command}"] + lines
    elif place == "in a GitHub Actions step":
        lines = in_github_step(lines, command)
    text = "\n".join(lines) + "\n"
    return COLOURINGS["gcc_bold_first_word"](text) if place == "coloured" else text


def uncounted(text, back=None):
    """The lines of `text` that do not come back (whole, all their words in one restored line, or in
    a shorter form of their own) beyond what the restore's notes count ("N … suppressed",
    "truncated", "omitted")."""
    back = restored(text) if back is None else back
    text, back = RUNNER_STAMP.sub("", text), RUNNER_STAMP.sub("", back)
    per_plugin, counted, _ = uncounted_sweep.missing_lines([(text, "run")], back.split("\n"))
    gone = per_plugin["run"][1]
    return gone[counted:]


# A part of an awaited case's key that stands for every value.
ANY = "*"


def awaited(key, awaiting):
    """Whether a sweep's case is one of `awaiting`, keys whose parts are the case's or ANY; a case
    keyed by several lines (planted together) is awaited where one of them is."""
    *head, last = key
    lasts = last if isinstance(last, tuple) else (last,)
    return any(all(part in (ANY, own) for part, own in zip(waiting, (*head, one))) for waiting in awaiting for one in lasts)


def slice_driver():
    """This tree's slice driver (bench/slice_claims), built when asked for; the test is skipped where
    build/plain holds none (its tests are not configured)."""
    built = uncounted_sweep.built_driver()
    if built is None:
        pytest.skip("build/plain holds no slice driver: configure it with ZANTIBREL_BUILD_TESTS=ON")
    return built
