"""The compression pipeline through the module: line endings, slices, round trips."""
import json

import pytest

import zantibrel


def compressed(text):
    return json.loads(zantibrel.compress(text))


@pytest.mark.parametrize(
    "text, tokens, slice_count",
    [
        ("a\r\nb\r\n", [{"Text": "a\nb"}], 2),
        ("a\rb", [{"Text": "a\nb"}], 2),
        ("a\rb\nc", [{"Text": "a\rb\nc"}], 2),
        ("a\nb\rc", [{"Text": "a\nb\nc"}], 3),
        ("\n  \n\t\n", [], 3),
    ],
)
def test_line_endings_and_slice_count(text, tokens, slice_count):
    result = compressed(text)
    assert result["tokens"] == tokens
    assert result["metadata"]["slice_count"] == slice_count
    assert result["metadata"]["original_size"] == len(text.encode())


def test_blank_line_between_paragraphs_keeps_lines_apart():
    restored = zantibrel.decompress(zantibrel.compress("first line\n\nsecond line\n"))
    assert restored.splitlines()[0] == "first line"
    assert [line for line in restored.splitlines() if line] == ["first line", "second line"]


def test_paragraph_cut_keeps_every_line():
    lines = [f"entry {i} of a long listing" for i in range(4500)]
    restored = zantibrel.decompress(zantibrel.compress("\n".join(lines) + "\n"))
    assert restored.splitlines() == lines


def test_json_escapes_and_raw_bytes():
    text = 'say "hi"\there\x1fcafé\x7f'
    out = zantibrel.compress(text)
    assert out.startswith('{"tokens":[{"Text":"say \\"hi\\"\\there\\u001fcafé\x7f')
    assert json.loads(out)["metadata"]["original_size"] == 20


def test_just_under_the_parallel_threshold_is_one_line():
    result = compressed("x" * 1048575)
    assert result["metadata"]["slice_count"] == 1


def test_compile_command_and_flag_kept_as_written_leave_no_dictionary_entry():
    # The compaction that interned them was not kept: the result names no
    # entry of theirs, so its dictionary holds none.
    text = (
        "/usr/bin/gcc -O2 -Wall -Wunused-variable -c src/module/parser_main.c -o parser_main.o\n"
        "src/module/parser_main.c:3:5: warning: unused variable 'x' [-Wunused-variable]\n"
    )
    result = compressed(text)
    assert result["tokens"] == [{"Text": text.rstrip("\n")}]
    assert result["dictionary"]["macros"] == {}
    assert result["dictionary"]["flags"] == {}
