"""The yaml plugin takes YAML documents only: log lines, version-control
records and panic messages that a YAML reader would accept come through with
every line's words, while real YAML is still rewritten."""
import json
from pathlib import Path

import pytest

import zantibrel

HANDWRITTEN = Path(__file__).resolve().parents[1] / "fixtures" / "handwritten"
REAL = Path(__file__).resolve().parents[1] / "fixtures" / "real"


def view_of(text):
    """The joined Text tokens of the compress result."""
    return "".join(token.get("Text", "") for token in json.loads(zantibrel.compress(text))["tokens"])


HG_LOG = (
    "$ hg log\n"
    "changeset:   5:9c1d2e3f4a5b\n"
    "tag:         tip\n"
    "user:        alice <alice@example.org>\n"
    "date:        Thu Jan 01 00:00:05 1970 +0000\n"
    "summary:     parser: keep the last token\n"
    "\n"
    "changeset:   4:24f0f6ee512b\n"
    "user:        bob <bob@example.org>\n"
    "date:        Thu Jan 01 00:00:04 1970 +0000\n"
    "summary:     lexer: fail on a stray quote\n"
    "\n"
    "changeset:   3:0a1b2c3d4e5f\n"
    "user:        alice <alice@example.org>\n"
    "date:        Thu Jan 01 00:00:03 1970 +0000\n"
    "summary:     add the parser\n"
)

DARCS_ANNOTATE = (
    "1:    alice@example.org   #1 | /* parser.c: reads the token stream */\n"
    "2:    alice@example.org   #1 | #include <stdio.h>\n"
    "3:    bob@example.org     #2 | static int depth = 0;\n"
    "4:    bob@example.org     #2 | int parse(void) { return depth; }\n"
    "5:    alice@example.org   #3 | /* end of parser.c */\n"
)

RUST_PANIC = (
    "thread 'tests::keeps_every_cent' panicked at src/lib.rs:17:9:\n"
    "assertion: failed\n"
    "left: 99\n"
    "right: 100\n"
    "note: run with RUST_BACKTRACE=1 to see it\n"
)


@pytest.mark.parametrize(
    "text",
    [
        pytest.param((HANDWRITTEN / "dash_epoch_system_log.txt").read_text(), id="dash-epoch-system-log"),
        pytest.param(
            "".join(f"- {1117838570 + i} 2005.06.03 R02-M1-N0-C:J12-U11 RAS KERNEL INFO cache parity corrected {i}\n"
                    for i in range(40)),
            id="dash-epoch-forty-lines",
        ),
        pytest.param(
            "".join(f"- 2026-12-13 10:{i:02d}:00 worker-{i} WARN queue depth {i * 7}\n" for i in range(8)),
            id="dash-date-level-lines",
        ),
        pytest.param(RUST_PANIC, id="rust-panic-message"),
        pytest.param(HG_LOG, id="hg-log-changesets"),
        pytest.param(DARCS_ANNOTATE, id="darcs-annotate-rows"),
    ],
)
def test_text_that_only_parses_as_yaml_keeps_every_line_s_words(text):
    view = view_of(text)
    assert "$YAML|" not in view
    assert "more elements truncated" not in view
    for line in text.splitlines():
        for word in line.split():
            assert word in view, (word, line)


@pytest.mark.parametrize(
    "text, kept",
    [
        pytest.param(
            "apiVersion: apps/v1\nkind: Deployment\nmetadata:\n  name: web\n  labels:\n    app: web\n"
            "spec:\n  replicas:     3\n  template:\n    spec:\n      containers:\n        - name: web\n"
            "          image: nginx:1.25\n",
            "replicas: 3",
            id="manifest",
        ),
        pytest.param(
            "steps:\n" + "".join(f"  - step {i} passed\n" for i in range(60)),
            "... 10 more elements truncated ...",
            id="long-list-cut",
        ),
        pytest.param(
            "steps:\n" + "".join(f"  - step {i} passed\n" for i in range(57)) + "  - step 57 failed, timeout\n"
            + "".join(f"  - step {i} passed\n" for i in range(58, 62)),
            "step 57 failed, timeout",
            id="error-item-past-the-limit",
        ),
        pytest.param("".join(f"setting_number_{i}: [x, y]\n" for i in range(2000)), "$M2000:\n  - x\n  - y\n",
                     id="many-flow-lists"),
    ],
)
def test_real_yaml_is_still_rewritten(text, kept):
    view = view_of(text)
    assert view.startswith("$YAML|\n"), view[:200]
    assert kept in view


def test_error_item_past_the_limit_is_counted_out_of_the_notice():
    text = "steps:\n" + "".join(f"  - step {i} passed\n" for i in range(57)) + "  - step 57 failed, timeout\n" + "".join(
        f"  - step {i} passed\n" for i in range(58, 62))
    view = view_of(text)
    assert view.index("step 49 passed") < view.index("step 57 failed, timeout") < view.index(
        "... 11 more elements truncated ...")
    assert "step 50 passed" not in view


def test_yaml_takes_no_real_sample():
    for sample in sorted(REAL.rglob("*")):
        if sample.is_file():
            assert "$YAML|" not in view_of(sample.read_text(errors="replace")), sample
