"""Odd bytes and odd shapes through the module: whatever a plugin makes of
a slice, the words of every line that reports an error come back readable in
the result and after decompress."""
import json
import re

import pytest

import zantibrel
from colour_twins import shown

ERROR_LINE = re.compile(r"error|fail|fatal|panic|exception|refused", re.IGNORECASE)


def restored(text):
    return zantibrel.decompress(zantibrel.compress(text))


def words(line):
    return re.findall(r"[A-Za-z0-9_]+", line)


def readable(line):
    """A go test event reads as what its test printed; the runner's own
    closing line for a package is told by the package's counts."""
    try:
        event = json.loads(line)
    except ValueError:
        return line
    return event.get("Output", "") if "Test" in event else ""


def error_lines(text):
    return [readable(line) for line in re.split(r"[\n\r]", text) if ERROR_LINE.search(line)]


def ci_steps(count):
    return "".join(f"::group::Step {i}\nrunning tests for part {i}\ndone\n::endgroup::\n" for i in range(count))


def jenkins_stages(count):
    return "".join(f"[Pipeline] stage\n[Pipeline] {{ (Build {i})\n[Pipeline] sh\n+ make all\nok\n[Pipeline] }}\n"
                   for i in range(count))


def gcc_warnings(count):
    return "".join(f"src/file{i}.c:{i}:1: warning: unused variable 'x{i}' [-Wunused-variable]\n"
                   f"    {i} | int x{i};\n      |     ^~\n" for i in range(count))


def go_test_panic_stream():
    events = []
    for i in range(6):
        events.append({"Action": "run", "Package": "example.com/p", "Test": f"TestOk{i}"})
        events.append({"Action": "pass", "Package": "example.com/p", "Test": f"TestOk{i}", "Elapsed": 0.01})
    events += [
        {"Action": "run", "Package": "example.com/p", "Test": "TestBoom"},
        {"Action": "output", "Package": "example.com/p", "Test": "TestBoom", "Output": "=== RUN   TestBoom\n"},
        {"Action": "output", "Package": "example.com/p", "Test": "TestBoom",
         "Output": "panic: runtime error: index out of range [3] with length 3\n"},
        {"Action": "output", "Package": "example.com/p", "Output": "FAIL\texample.com/p\t0.012s\n"},
        {"Action": "fail", "Package": "example.com/p", "Elapsed": 0.012},
    ]
    return "".join(json.dumps(event, separators=(",", ":")) + "\n" for event in events)


def diff_with_error_in_context():
    context = "".join(f" context line {i}\n" for i in range(6))
    return ("diff --git a/x.txt b/x.txt\nindex 1..2 100644\n--- a/x.txt\n+++ b/x.txt\n@@ -1,20 +1,20 @@\n"
            + context + "  error: something went wrong\n" + context + "-old\n+new\n" + context)


def access_log_with_comment():
    lines = "".join(f'127.0.0.1 - - [10/Oct/2000:13:55:{i:02d} -0700] "GET /a{i % 3} HTTP/1.0" 200 2326\n'
                    for i in range(12))
    return lines + "# error: log rotated badly\n" + lines


PROSE = "".join(f"Note {i}: we moved the [Pipeline] stage to a new file and cleaned the build.\n" for i in range(8))
GROUP_PROSE = "".join(f"Line {i}: the ::group:: markers of the old runner are gone now.\n" for i in range(8))

CASES = {
    "nul byte": "build step 1\nerror: disk failed\nsome\x00bytes here\ncompile done\n",
    "soh byte": "error: disk failed\nvalue \x01 x\n",
    "terminal title": "\x1b]0;my title\x07error: disk failed\nfatal: cannot open file\n",
    "json beside prose": 'Deploy failed: upstream refused connection\n{"status": 502}\nRetry scheduled in 30s\n',
    "yaml stream": "a: 1\nb: two\nc: three\nd: four\n---\ne: error here five\nf: six\ng: seven\n",
    "yaml then a log line": "  a: 'x'\n  b: 'y'\n  c: 'z'\n  d: 'w'\nERROR: disk failed\n",
    "prose naming a pipeline": PROSE + "error: something failed in the build step of the release\n" + PROSE,
    "prose naming a group": GROUP_PROSE + "error: something failed in the build step of the release\n" + GROUP_PROSE,
    "pipeline error line": jenkins_stages(5) + "[Pipeline] error: something failed\n" + jenkins_stages(5),
    "long assertion": ci_steps(5) + "AssertionError: expected 3 but got 4 in the computation of the very long"
                                    " message here that goes on\n" + ci_steps(5),
    "gcc context-shaped error": gcc_warnings(6) + "| error: disk failed\n" + gcc_warnings(6),
    "carriage return over an error": "fatal: bad object\rprogress 50%\nnext line\n",
    "go test panic": go_test_panic_stream(),
    "error in diff context": diff_with_error_in_context(),
    "comment in access log": access_log_with_comment(),
}


@pytest.mark.parametrize("text", CASES.values(), ids=CASES.keys())
def test_every_error_word_of_the_input_comes_back(text):
    back = restored(text)
    for line in error_lines(text):
        # The words a terminal shows: a window title is none of them.
        for word in words(shown(line)):
            assert word in back, (word, line, back)


@pytest.mark.parametrize("text", [CASES["error in diff context"], CASES["comment in access log"],
                                  CASES["gcc context-shaped error"], CASES["json beside prose"]],
                         ids=["diff", "access log", "gcc", "json"])
def test_an_error_line_comes_back_whole(text):
    back = restored(text).splitlines()
    for line in error_lines(text):
        assert line in back or line.strip() in [kept.strip() for kept in back], (line, back)


def test_only_the_binary_bytes_are_summarised():
    back = restored(CASES["nul byte"])
    assert "build step 1\nerror: disk failed\nsome" in back
    assert back.count("[BINARY_DATA: Size=1B, MD5=93b885ad]") == 1
    assert "bytes here\ncompile done\n" in back


BINARY_SUMMARY = re.compile(r"\[BINARY_DATA: Size=\d+B, MD5=[0-9a-f]{8}\]")
CONTROL_BYTES = re.compile(r"[\x00-\x06\x0e-\x1a\x1c-\x1f]")


@pytest.mark.parametrize("text", [
    "error: disk\x01 full on /var\nnext line\x01 here\n",
    "copied\x00 to /srv/a\x00 and /srv/b\x00\ndone\n",
    "\x02\tжёсткий диск\x03 заполнен\n",
    "fatal: a\x00b c d e f g h i j k l m n o p q r s t u v w x y z\x00end\n",
    "open /var/log: permission de\x02n\x00ied\n",
])
def test_text_between_binary_bytes_comes_back(text):
    back = restored(text)
    assert CONTROL_BYTES.sub("", BINARY_SUMMARY.sub("", back)) == CONTROL_BYTES.sub("", text), back


def test_a_gap_of_letters_between_two_control_bytes_comes_back_whatever_its_length():
    letters = "abcdefghijklmnopqrstuvwxyz" * 3
    lost = []
    for control in "\x00\x01\x0f\x1e":
        for gap in range(1, 70):
            back = restored(f"fatal: x{control}{letters[:gap]}{control}y\n")
            if CONTROL_BYTES.sub("", BINARY_SUMMARY.sub("", back)) != f"fatal: x{letters[:gap]}y\n":
                lost.append((control, gap))
    assert lost == []


def test_a_terminal_title_is_no_binary_data():
    assert "BINARY_DATA" not in restored(CASES["terminal title"])


def test_json_members_keep_their_order():
    text = '{\n  "zeta": "first key written",\n  "alpha": "second key written",\n  "mid": [1, 2, 3]\n}\n'
    back = restored(text)
    assert back.index("zeta") < back.index("alpha") < back.index("mid"), back
    assert json.loads(back) == json.loads(text)


def test_a_cut_error_message_leaves_its_line_whole():
    back = restored(CASES["long assertion"])
    assert "AssertionError: expected 3 but got 4" in back
    assert "msg=Assertion " not in back


def test_a_test_that_panicked_counts_as_failed():
    back = restored(CASES["go test panic"])
    assert "1 failed" in back and "0 failed" not in back, back


def test_prose_naming_ci_markers_is_no_ci_log():
    for text in (CASES["prose naming a pipeline"], CASES["prose naming a group"]):
        assert "CI|BLOCK SUMMARY" not in zantibrel.compress(text)


@pytest.mark.parametrize("text", ["we saw $S| and $W|A| in the docs\n", "$S| x\n$W|A| y\n"])
def test_marker_words_in_prose_keep_the_final_line_feed(text):
    assert restored(text) == text


@pytest.mark.parametrize("text", ["foo_bar\n\tbaz_qux\n", "\tbaz.qux\n", "x\tbaz_qux\n"])
def test_a_tab_comes_back_as_a_tab(text):
    assert restored(text) == text
