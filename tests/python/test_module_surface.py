"""The module's surface: its functions, their arguments and the empty result."""
import inspect

import pytest

import zantibrel
from colour_twins import shown

EMPTY_RESULT = (
    '{"tokens":[],"dictionary":{"paths":{},"packages":{},"macros":{},"files":{},'
    '"directories":{},"flags":{},"custom":{},"aliases":{}},"metadata":{"original_size":0,'
    '"compressed_size":0,"original_tokens":0,"compressed_tokens":0,"token_savings":0,'
    '"compression_ratio":0.0,"token_ratio":0.0,"slice_count":0,"processing_time_ms":0,'
    '"order_info":null,"base_timestamp":null}}'
)


def test_module_attributes():
    assert zantibrel.__doc__ == "Zantibrel Python Bindings"
    assert zantibrel.__all__ == ["compress", "decompress"]
    assert zantibrel.compress.__text_signature__ == "(text)"
    assert zantibrel.decompress.__text_signature__ == "(output_json)"
    assert list(inspect.signature(zantibrel.compress).parameters) == ["text"]
    assert list(inspect.signature(zantibrel.decompress).parameters) == ["output_json"]


def test_compress_of_empty_text_is_the_empty_result():
    assert zantibrel.compress("") == EMPTY_RESULT
    assert zantibrel.decompress(EMPTY_RESULT) == ""


def _steps(characters, lines):
    return "".join(f"step {index} {characters * (1 + index % 7)} done\n" for index in range(lines))


# A large result that is not all ASCII is written into its str as a
# restored text is, at its final size and kind: characters of each width
# stand across the edges of the pieces a large text is cut into, and the
# str must be in the interpreter's own form (a wider kind than needed
# compares unequal, and the decoder's str is the same characters in its
# own form) and restore the text. A result whose str has the room is
# written into it as UTF-8 and widened there; one of three-byte characters
# packed early on, or throughout, is not, both on the road of one worker
# (64 KiB up) and on all cores (1 MiB up).
NON_ASCII_RESULTS = pytest.mark.parametrize(
    "make",
    [
        lambda lines: _steps("\xe9\xff", lines),
        lambda lines: _steps("\xe9\u2192", lines),
        lambda lines: _steps("\u2192\U0001F600", lines),
        lambda lines: _steps("\U0001F600", lines),
        lambda lines: _steps("\u4e2d\u6587\u5b57\u2192\u2018", lines),
        lambda lines: "\u4e2d" * (lines * 4) + "\n" + _steps("\u2018", lines),
        lambda lines: "\u4e2d" * (lines * 4) + "\n" + _steps("\U0001F600", lines),
    ],
    ids=["one byte", "two bytes", "four bytes", "four bytes only", "three-byte throughout", "three-byte first",
         "three-byte first, four bytes after"],
)


@pytest.mark.parametrize("lines", [3_000, 90_000], ids=["one worker's road", "all cores' road"])
@NON_ASCII_RESULTS
def test_large_result_of_each_width_is_the_interpreters_str(make, lines):
    import sys

    text = make(lines)
    result = zantibrel.compress(text)
    assert len(text.encode()) > (64 << 10 if lines < 10_000 else 2 << 20)
    decoded = result.encode().decode()
    assert result == decoded
    assert sys.getsizeof(result) == sys.getsizeof(decoded)
    assert zantibrel.decompress(result) == text


# Compresses standard input in a process of its own limited to one core,
# and fails unless the result's str is in the interpreter's own form.
COMPRESS_ON_ONE_CORE = """
import os, sys, zantibrel
os.sched_setaffinity(0, sorted(os.sched_getaffinity(0))[:1])
result = zantibrel.compress(sys.stdin.read())
assert sys.getsizeof(result) == sys.getsizeof(result.encode().decode())
sys.stdout.write(result)
"""


def _without_time(result):
    import re

    return re.sub(r'"processing_time_ms":[0-9]+', "", result)


# Where the pool has one worker, a large result's pieces are widened one at
# a time: the same str must come out.
@NON_ASCII_RESULTS
def test_large_result_widened_by_one_worker_is_the_same_str(make):
    import subprocess
    import sys

    text = make(90_000)
    done = subprocess.run([sys.executable, "-c", COMPRESS_ON_ONE_CORE], input=text, capture_output=True, text=True,
                          encoding="utf-8", check=True)
    assert _without_time(done.stdout) == _without_time(zantibrel.compress(text))


@pytest.mark.parametrize("text", ["hello\n", "é😀 \"quoted\"\ttab\x1b[0m\r\n/x", "a\x00b"])
def test_positional_and_keyword_forms_agree_and_restore(text):
    import json

    by_position = json.loads(zantibrel.compress(text))
    by_name = json.loads(zantibrel.compress(text=text))
    for result in (by_position, by_name):
        result["metadata"]["processing_time_ms"] = 0
    assert by_position == by_name
    assert by_position["metadata"]["original_size"] == len(text.encode())
    compressed = zantibrel.compress(text)
    # Lines come back as lines: a CR before LF and the final line ending are
    # not part of the restored text, nor are the colours of a slice a plugin
    # takes.
    assert shown(zantibrel.decompress(compressed)).splitlines() == shown(text).splitlines()
    assert zantibrel.decompress(output_json=compressed) == zantibrel.decompress(compressed)


@pytest.mark.parametrize(
    "call, words",
    [
        (lambda: zantibrel.compress(), ["compress", "text"]),
        (lambda: zantibrel.compress("a", "b"), ["compress", "text"]),
        (lambda: zantibrel.compress("a", text="b"), ["compress", "text"]),
        (lambda: zantibrel.compress(txt="a"), ["compress", "txt"]),
        (lambda: zantibrel.compress(text="a", other="b"), ["compress", "other"]),
        (lambda: zantibrel.compress(b"bytes"), ["compress", "text", "bytes"]),
        (lambda: zantibrel.compress(None), ["compress", "text", "NoneType"]),
        (lambda: zantibrel.decompress(), ["decompress", "output_json"]),
        (lambda: zantibrel.decompress(1), ["decompress", "output_json", "int"]),
        (lambda: zantibrel.decompress(output_json=b"{}"), ["decompress", "output_json", "bytes"]),
    ],
)
def test_argument_errors_name_the_function_and_parameter(call, words):
    with pytest.raises(TypeError) as error:
        call()
    for word in words:
        assert word in str(error.value)


class TextSubclass(str):
    pass


def interpreters_utf8_made(text):
    """The same characters in a new str that already holds the UTF-8 form the
    interpreter makes of it, which a call then reads as it stands."""
    import ctypes

    copy = "".join([text[:1], text[1:]])
    as_utf8 = ctypes.pythonapi.PyUnicode_AsUTF8AndSize
    as_utf8.restype = ctypes.c_char_p
    as_utf8.argtypes = [ctypes.py_object, ctypes.c_void_p]
    assert as_utf8(copy, None) is not None
    return copy


# A large str that is not all ASCII is encoded on all cores: each width of
# character, the widest at a piece's edge and at the very end, and a str of
# a subclass, give the same result as the interpreter's own UTF-8 form.
@pytest.mark.parametrize(
    "line, tail",
    [("caf\xe9 ready\n", "\xff"), ("\u2192 step done\n", "\uffff"), ("\U0001F600 all green\n", "\U0010FFFF")],
    ids=["one byte", "two bytes", "four bytes"],
)
@pytest.mark.parametrize("as_subclass", [False, True], ids=["str", "subclass"])
def test_large_text_of_each_width_reads_as_the_interpreters_utf8(line, tail, as_subclass):
    import json

    text = "".join(f"{index % 977} {line}" for index in range(90_000)) + tail
    assert len(text) >= 1 << 20
    ours = json.loads(zantibrel.compress(TextSubclass(text) if as_subclass else text))
    theirs = json.loads(zantibrel.compress(interpreters_utf8_made(text)))
    for result in (ours, theirs):
        result["metadata"]["processing_time_ms"] = 0
    assert ours == theirs
    assert ours["metadata"]["original_size"] == len(text.encode())
    assert zantibrel.decompress(json.dumps(ours)).splitlines()[-1] == tail


# A large argument that is not all ASCII is encoded on all cores, its ASCII
# runs checked and narrowed sixteen characters at a time: runs of every
# length between wide characters of each width must come through whole.
@pytest.mark.parametrize("wide", ["\u00e9", "\u2192", "\U0001F600"], ids=["one byte", "two bytes", "four bytes"])
def test_large_argument_of_each_width_restores_whole(wide):
    import json
    import random

    chooser = random.Random(1)
    pieces = []
    length = 0
    while length < (1 << 20) + 5000:
        pieces.append("a" * chooser.randrange(0, 40) + wide)
        length += len(pieces[-1])
    text = "".join(pieces) + "\n"
    result = json.loads(EMPTY_RESULT)
    result["tokens"] = [{"Text": text}]
    assert zantibrel.decompress(json.dumps(result, ensure_ascii=False)) == text


def test_lone_surrogate_raises_the_interpreters_encoding_error():
    with pytest.raises(UnicodeEncodeError):
        zantibrel.compress("a\ud800b")
    with pytest.raises(UnicodeEncodeError):
        zantibrel.decompress("\udfff")


# A large str is encoded on all cores, sixteen bytes at a time: a surrogate
# after a long ASCII run, among wide characters or at the very end still
# raises the interpreter's own error.
@pytest.mark.parametrize(
    "text",
    ["a" * (1 << 20) + "\ud800" + "b" * 40, "\u2192" * (1 << 20) + "\udfff", "\U0001F600" * (1 << 20) + "\udbff"],
    ids=["after ascii", "after two bytes", "after four bytes"],
)
def test_lone_surrogate_in_a_large_str_raises_the_interpreters_encoding_error(text):
    with pytest.raises(UnicodeEncodeError):
        zantibrel.compress(text)


# The restored str is built at its final size and kind: one of each width,
# the widest character first, last or alone, and a text whose characters sit
# past the first few kilobytes. A str of the wrong kind would compare unequal.
@pytest.mark.parametrize(
    "text",
    [
        "plain ascii only\n",
        "caf\u00e9 \u00ff\n",
        "\u0100 then ascii\n",
        "ascii then \u20ac\uffff\n",
        "\U0001F642",
        "mixed \u00e9 \u0100 \U0001F642 \u00e9\n",
        "x" * 5000 + "\u00e9" + "y" * 5000 + "\u4e2d\n",
        "\ufffd stands for itself\n",
    ],
)
def test_restored_str_holds_each_character_at_its_width(text):
    import json

    result = json.dumps({"tokens": [{"Text": text}], "dictionary": json.loads(EMPTY_RESULT)["dictionary"],
                         "metadata": json.loads(EMPTY_RESULT)["metadata"]})
    restored = zantibrel.decompress(result)
    expected = text if text.endswith("\n") else text + "\n"
    assert restored == expected
    assert len(restored) == len(expected)



# A large restored text is written into its str on all cores, in pieces cut
# every 256 KiB and moved on past the rest of a character: characters of
# every width standing across each cut, or only at the end, come out whole
# and at the str's one width.
_PIECE = 1 << 18


def _across_cuts(filler, wide, pieces=6):
    return "".join(filler * (_PIECE // len(filler.encode()) - 1) + wide for _ in range(pieces)) + "\n"


LARGE_TEXTS = pytest.mark.parametrize(
    "text",
    [
        "x" * (5 * _PIECE + 3) + "\n",
        _across_cuts("x", "\u00e9"),
        _across_cuts("x", "\u20ac"),
        _across_cuts("x", "\U0001F642"),
        _across_cuts("\u00e9", "\U0001F642"),
        "\u4e2d" * (2 * _PIECE) + "\n",
        "y" * (6 * _PIECE) + "\U0010FFFF\n",
    ],
    ids=["ascii", "two-byte", "three-byte", "four-byte", "wide among wide", "all three-byte", "widest at the end"],
)


def result_of_one_text(text):
    import json

    return json.dumps({"tokens": [{"Text": text}], "dictionary": json.loads(EMPTY_RESULT)["dictionary"],
                       "metadata": json.loads(EMPTY_RESULT)["metadata"]})


@LARGE_TEXTS
def test_large_restored_str_written_in_pieces_equals_the_text(text):
    restored = zantibrel.decompress(result_of_one_text(text))
    assert len(restored) == len(text)
    assert restored == text


# Decompresses standard input in a process of its own limited to one core,
# whose worker pool then has one worker.
DECOMPRESS_ON_ONE_CORE = """
import os, sys, zantibrel
os.sched_setaffinity(0, sorted(os.sched_getaffinity(0))[:1])
sys.stdout.write(zantibrel.decompress(sys.stdin.read()))
"""


# Where the pool has one worker, a large restored text is written into its
# str in one pass rather than in pieces: the same characters at the same
# width must come out.
@LARGE_TEXTS
def test_large_restored_str_written_by_one_worker_equals_the_text(text):
    import subprocess
    import sys

    done = subprocess.run([sys.executable, "-c", DECOMPRESS_ON_ONE_CORE], input=result_of_one_text(text),
                          capture_output=True, text=True, encoding="utf-8", check=True)
    assert done.stdout == text