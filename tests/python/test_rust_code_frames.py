"""rustc's code frames through the module: each comes back with its lines in order, what is left
out counted where it stood, and every label under the source line it points at."""
import re
from pathlib import Path

import pytest

import zantibrel

REAL = Path(__file__).resolve().parents[1] / "fixtures" / "real" / "rust"
ANSI = re.compile(r"\x1b\[[0-?]*[ -/]*[@-~]")
COUNT = re.compile(r"^\((\d+) [^()]* lines suppressed\)$")
SUMMARIES = ("[ERROR_STATS] ", "[CARGO] ")
# cargo's status lines, which a "[CARGO]" summary folds.
FOLDED_BY_SUMMARY = re.compile(r"^\s*(Compiling|Finished) ")
SOURCE_LINE = re.compile(r"^\s*\d+ [|+~-]")
# A row under a source line that says something past its marks.
LABEL_ROW = re.compile(r"^\s*\|[\s|^~_+-]*[^\s|^~_+-]")

BORROW_ERROR = """   Compiling rs v0.1.0 (/x)
error[E0499]: cannot borrow `s` as mutable more than once at a time
 --> src/main.rs:7:14
  |
6 |     let r1 = &mut s;
  |              ------ first mutable borrow occurs here
7 |     let r2 = &mut s;
  |              ^^^^^^ second mutable borrow occurs here
8 |     r1.push_str("a");
  |     -- first borrow later used here
"""

TYPE_MISMATCH = """error[E0308]: mismatched types
 --> /home/user/project/src/main.rs:8:30
  |
8 |     println!("{}", v.len() + parse("4"));
  |                              ^^^^^^^^^^ expected `usize`, found `i32`
"""

# Long enough that the compact form is the shorter: a frame no label speaks in
# and the notes are counted.
WARNING_AND_BORROW_ERROR = """   Compiling borrow v0.1.0 (/home/user/project)
warning: unused import: `std::collections::HashMap`
 --> /home/user/project/src/main.rs:1:5
  |
1 | use std::collections::HashMap;
  |     ^^^^^^^^^^^^^^^^^^^^^^^^^
  |
  = note: `#[warn(unused_imports)]` (part of `#[warn(unused)]`) on by default
error[E0499]: cannot borrow `s` as mutable more than once at a time
  --> /home/user/project/src/main.rs:12:14
   |
11 |     let r1 = &mut s;
   |              ------ first mutable borrow occurs here
12 |     let r2 = &mut s;
   |              ^^^^^^ second mutable borrow occurs here
13 |     println!("{}, {}", r1, r2);
   |                        -- first borrow later used here
   |
   = note: expected struct `String`
              found reference `&str`
"""


def plain_lines(text):
    return [ANSI.sub("", line).rstrip() for line in text.splitlines()]


def kept_in_order(text, restored):
    """The indexes of the input lines the restored text keeps, found in the input's order.
    Between two kept lines, the lines passed over that are not blank must be the ones a count
    in their place names, or cargo's status lines that a summary there folds."""
    lines = plain_lines(text)
    kept = []
    start, counted, folded = 0, 0, False

    def check_passed_over(end):
        passed = [line for line in lines[start:end] if line.strip()]
        if folded:
            passed = [line for line in passed if not FOLDED_BY_SUMMARY.match(line)]
        assert len(passed) == counted, f"{passed} stand where {counted} lines are counted"

    for line in plain_lines(restored):
        if count := COUNT.match(line):
            counted += int(count[1])
        elif line.startswith(SUMMARIES):
            folded = folded or line.startswith("[CARGO] ")
        elif line.strip():
            found = [index for index in range(start, len(lines)) if lines[index] == line]
            assert found, f"{line!r} is not where the input holds it"
            check_passed_over(found[0])
            kept.append(found[0])
            start, counted, folded = found[0] + 1, 0, False
    check_passed_over(len(lines))
    return kept


def check_labels_under_their_lines(text, kept):
    """Each label kept comes back right under the source line it points at, with the rows
    between."""
    lines = plain_lines(text)
    kept = set(kept)
    for index in sorted(kept):
        if not LABEL_ROW.match(lines[index]):
            continue
        sources = [above for above in range(index) if SOURCE_LINE.match(lines[above])]
        if sources:
            assert set(range(sources[-1], index + 1)) <= kept, f"{lines[index]!r} left its line"


@pytest.mark.parametrize("text", [
    pytest.param(BORROW_ERROR, id="borrow error after cargo's line"),
    pytest.param(TYPE_MISMATCH, id="type mismatch"),
    pytest.param(WARNING_AND_BORROW_ERROR, id="frames and notes counted"),
    *(pytest.param((REAL / name).read_text(encoding="utf-8"), id=f"real {name}")
      for name in ("build_errors.txt", "build_errors_color.txt", "borrow_errors.txt", "type_errors.txt")),
])
def test_code_frame_comes_back_in_order_with_its_labels(text):
    kept = kept_in_order(text, zantibrel.decompress(zantibrel.compress(text)))
    check_labels_under_their_lines(text, kept)


def test_the_compact_form_counts_what_says_nothing():
    restored = zantibrel.decompress(zantibrel.compress(WARNING_AND_BORROW_ERROR))
    assert "(5 code frame lines suppressed)" in restored
    assert "second mutable borrow occurs here" in restored
