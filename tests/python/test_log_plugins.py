"""Node.js errors, Rust and Go output, go test JSON streams and database logs through the module."""
import json

import pytest

import zantibrel


def compressed(text):
    result = json.loads(zantibrel.compress(text))
    return result["tokens"], result["dictionary"]["paths"]


def restored(text):
    """decompress of a result whose only token is the text, with an empty dictionary."""
    result = json.loads(zantibrel.compress("x"))
    result["tokens"] = [{"Text": text}]
    return zantibrel.decompress(json.dumps(result))


def test_node_frames_become_compact_lines_and_come_back():
    text = "    at main (/home/user/project/src/index.js:10:5)\n    at run (/home/user/project/src/index.js:20:3)\n"
    tokens, paths = compressed(text)
    assert tokens == [{"Text": "$ND|FL|4|main|$P1/index.js|10|5\n$ND|FL|4|run|$P1/index.js|20|3\n"}]
    assert paths == {"$P1": "/home/user/project/src"}
    assert zantibrel.decompress(zantibrel.compress(text)) == text


def test_node_restore_rebuilds_error_and_frame_lines_and_keeps_short_ones():
    text = ("$ND|EX|TypeError|Cannot read properties of undefined (reading 'x')\n"
            "$ND|FL|\"  \"|Array.map|<anonymous>\n$ND|EX|TypeError")
    assert restored(text) == (
        "TypeError: Cannot read properties of undefined (reading 'x')\n  at Array.map (<anonymous>)\n$ND|EX|TypeError\n")


def test_go_test_json_stream_becomes_a_package_report():
    e = '{"Action":"%s","Package":"example.com/m"%s}\n'
    text = ("go test -json ./...\n" + e % ("run", ',"Test":"TestAdd"') + e % ("pass", ',"Test":"TestAdd","Elapsed":1.004')
            + e % ("fail", ',"Test":"TestSub","Elapsed":0.5') + e % ("fail", ',"Elapsed":1.6'))
    report = ("go test -json (5 lines omitted, reported below)\nPKG: {} | FAIL | 2 tests, 1 passed, 1 failed, 0 skipped "
              "(1.6s)\n"
              "  ✓ TestAdd (1.00s)\n"
              "  ✗ TestSub (0.50s)\nSUMMARY: 1 packages (1 failed), 2 tests, 1 passed, 1 failed, 0 skipped in this block")
    tokens, paths = compressed(text)
    assert tokens == [{"Text": report.format("$P1/m")}]
    assert paths == {"$P1": "example.com"}
    # The report comes back with the line feed that every restored line ends with.
    assert zantibrel.decompress(zantibrel.compress(text)) == report.format("example.com/m") + "\n"


def test_rustc_error_the_statistics_would_lengthen_keeps_its_frame_with_its_path_as_a_placeholder():
    text = ("error[E0308]: mismatched types\n --> /home/user/project/src/main.rs:8:30\n  |\n"
            "8 |     println!(\"{}\", v.len() + parse(\"4\"));\n"
            "  |                              ^^^^^^^^^^ expected `usize`, found `i32`")
    tokens, paths = compressed(text)
    assert tokens == [{"Text": text.replace("/home/user/project/src", "$P1")}]
    assert paths == {"$P1": "/home/user/project/src"}
    assert zantibrel.decompress(zantibrel.compress(text)) == text + "\n"


CLIPPY_RUN = """    Checking ledger v0.1.0 (/tmp/ledger)
warning: the loop variable `i` is only used to index `entries`
 --> src/lib.rs:6:14
  |
6 |     for i in 0..entries.len() {
  |              ^^^^^^^^^^^^^^^^
  |
  = help: for further information visit https://rust-lang.github.io/rust-clippy/master/index.html#needless_range_loop
  = note: `#[warn(clippy::needless_range_loop)]` on by default
help: consider using an iterator
  |
6 -     for i in 0..entries.len() {
6 +     for <item> in &entries {
  |

warning: manual implementation of an assign operation
 --> src/lib.rs:7:9
  |
7 |         total = total + entries[i].cents;
  |         ^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^ help: replace it with: `total += entries[i].cents`
  |
  = help: for further information visit https://rust-lang.github.io/rust-clippy/master/index.html#assign_op_pattern
  = note: `#[warn(clippy::assign_op_pattern)]` on by default

warning: `ledger` (lib) generated 2 warnings (run `cargo clippy --fix --lib -p ledger` to apply 2 suggestions)
    Finished `dev` profile [unoptimized + debuginfo] target(s) in 0.50s
"""

RUSTC_ERRORS = """error[E0106]: missing lifetime specifier
  --> src/lib.rs:11:57
   |
11 | pub fn find(entries: &[Entry], account: &str) -> Option<&Entry> {
   |                      --------           ----            ^ expected named lifetime parameter
   |
   = help: this function's return type contains a borrowed value
help: consider introducing a named lifetime parameter
   |
11 | pub fn find<'a>(entries: &'a [Entry], account: &'a str) -> Option<&'a Entry> {
   |            ++++           ++                    ++                 ++

warning: unused variable: `unused_total`
 --> src/lib.rs:7:9
  |
7 |     let unused_total = 0;
  |         ^^^^^^^^^^^^ help: if this is intentional, prefix it with an underscore: `_unused_total`

error: could not compile `ledger` (lib) due to 1 previous error; 1 warning emitted
"""

GCC_FRAMES = "".join(
    f"src/m{i}.c:{i}:5: error: 'total_{i}' undeclared (first use in this function)\n"
    f"   {i} |   int sum_of_all_the_items = total_{i} + count_of_all_the_items;\n"
    f"      |                              ^~~~~~~ did you mean 'totals_{i}'?\n"
    for i in range(1, 5)) + "make: *** [all] Error 1\n"


@pytest.mark.parametrize("text", [CLIPPY_RUN, RUSTC_ERRORS, GCC_FRAMES], ids=["clippy", "rustc", "gcc"])
def test_what_a_row_of_marks_says_stays_in_the_view_and_the_restore(text):
    said = [line.strip().lstrip("|^~-_+ ") for line in text.splitlines()
            if line.strip().startswith("|") and line.strip().lstrip("|^~-_+ ")]
    assert said
    tokens, _ = compressed(text)
    view = "".join(token["Text"] for token in tokens)
    back = zantibrel.decompress(zantibrel.compress(text))
    for words in said:
        assert words in view
        assert words in back


def test_postgres_duration_line_becomes_a_slow_query_line():
    text = "2024-01-15 10:00:00.123 UTC [1234] LOG:  duration: 250.5 ms  statement: SELECT *   FROM users\n"
    assert compressed(text)[0] == [{"Text": "PG|pid=1234|SLOW|250.5ms|SELECT * FROM users\n"}]


def test_database_restore_rebuilds_six_field_lines_only():
    text = ("$DB|PG|2024-01-01 00:00:00.000 UTC|42|LOG|a|b\n"
            "$DB|MY|2024-01-15T10:00:00.123456Z|8|Warning|Aborted connection\n$DB|PG|x|y\nPG|pid=42|ERROR|x")
    assert restored(text) == (
        "2024-01-01 00:00:00.000 UTC [42] LOG:  a|b\n2024-01-15T10:00:00.123456Z 8 [Warning] Aborted connection\n"
        "$DB|PG|x|y\nPG|pid=42|ERROR|x\n")
