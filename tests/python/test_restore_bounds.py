"""decompress is bounded in memory as well as in output: a result whose
restored text, counted as the Python string it becomes, passes the bound is
refused before it is built, and one within it is built without more than one
extra copy of the text."""
import json

import pytest

import zantibrel
from test_hostile_inputs import DECOMPRESSION_ERROR, MIB, output, peak_memory_of

GIB = 1 << 30
SMILE = "\U0001F642"


def repeat(token, count):
    return json.dumps({"Repeat": {"token": token, "count": count}})


def text(value):
    return json.dumps({"Text": value})


@pytest.mark.parametrize(
    "tokens",
    [
        pytest.param([text(SMILE), repeat({"Text": "$"}, GIB - 16)], id="a wide character makes each take four bytes"),
        pytest.param([repeat({"Text": "\r"}, GIB)], id="carriage returns to the bound and its final line feed"),
        pytest.param([repeat({"Text": "a"}, GIB)], id="exactly the bound"),
        pytest.param([text("\u0100"), repeat({"Text": "x"}, GIB // 2)], id="two bytes for each character"),
    ],
)
def test_results_past_the_bound_are_refused_before_they_are_built(tokens):
    peak = peak_memory_of(f"""
        import pytest
        with pytest.raises(RuntimeError, match={DECOMPRESSION_ERROR!r}):
            zantibrel.decompress({output(",".join(tokens))!r})
    """)
    assert peak < 64 * MIB


# Each restores a text of `size` characters of one byte: the restore keeps
# the text and the Python string, and at most one more copy of it while a
# step writes it.
SIZE = 200_000_000


@pytest.mark.parametrize(
    "tokens, restored_size",
    [
        pytest.param([repeat({"Text": "ab"}, SIZE // 2)], SIZE + 1, id="a repeat of a short text"),
        pytest.param([text(f"$S|{SIZE}")], SIZE + 1, id="a run of blanks of the code restore"),
        pytest.param([text(f"$XC|B|{SIZE}|x|y\n")], SIZE + 4, id="an indent of the xcode restore"),
    ],
)
def test_large_restores_within_the_bound_keep_at_most_two_copies(tokens, restored_size):
    peak = peak_memory_of(f"""
        restored = zantibrel.decompress({output(",".join(tokens))!r})
        assert len(restored) == {restored_size}
    """)
    assert peak < 2 * restored_size + 64 * MIB


# A text dense with the bytes the restore steps look for ('$' starts their
# markers, carriage returns draw the restores that end every line with a line
# feed) is searched without lists of its own that grow with it: those alone
# took a quarter of the text.
DENSE_SIZE = 1 << 29


@pytest.mark.slow
@pytest.mark.parametrize(
    "byte, kept",
    [
        pytest.param("$", DENSE_SIZE - 1, id="a run of dollar signs gains its final line feed"),
        pytest.param("\r", DENSE_SIZE - 2, id="the carriage return before the final line feed is dropped"),
    ],
)
def test_texts_dense_with_marker_bytes_keep_at_most_two_copies(byte, kept):
    peak = peak_memory_of(f"""
        restored = zantibrel.decompress({output(repeat({"Text": byte}, DENSE_SIZE - 1))!r})
        assert len(restored) == {kept + 1} and restored.count({byte!r}) == {kept} and restored.endswith("\\n")
    """)
    assert peak < 2 * (kept + 1) + 64 * MIB


# A marker line of the restores that end every line with one line feed,
# then a repeat of bare line endings: each line is a stretch of its own, and
# the restore noted each of them, several times the line's size.
TAGGED_LINE_MARKERS = ["$PY|TB|x", "$ND|x", "$JEX|x", "$JST|x", "$JCB|x", "$DB|PG|x", "$DB|MY|x"]


def tagged_line_then_crlf_lines(marker, count):
    return output(",".join([text(marker + "\n"), repeat({"Text": "\r\n"}, count)]))


@pytest.mark.parametrize("marker", TAGGED_LINE_MARKERS)
def test_crlf_lines_after_a_tagged_line_keep_at_most_two_copies(marker):
    count = 10_000_000
    peak = peak_memory_of(f"""
        restored = zantibrel.decompress({tagged_line_then_crlf_lines(marker, count)!r})
        assert restored.count("\\r") == 0 and restored.endswith("\\n" * {count + 1})
    """)
    assert peak < 2 * (count + 64) + 64 * MIB


# Without a marker, the rehydration drops the carriage returns itself, in the
# text's own memory; after a run of blanks of the code restore, that restore
# drops them as it writes its result: the half the text no longer holds is not
# kept resident beside the Python string. The json restore, which only drops
# its marker there, moves the text rather than copy it.
@pytest.mark.parametrize(
    "first_line, restored_first_line",
    [
        pytest.param("", "", id="without a marker"),
        pytest.param("$S|4\n", "    \n", id="after a run of blanks of the code restore"),
        pytest.param("$JSON|x\n", "x\n", id="after the marker of the json restore"),
    ],
)
def test_crlf_lines_dropping_their_carriage_returns_keep_at_most_two_copies(first_line, restored_first_line):
    count = 100_000_000
    tokens = ([text(first_line)] if first_line else []) + [repeat({"Text": "\r\n"}, count)]
    peak = peak_memory_of(f"""
        restored = zantibrel.decompress({output(",".join(tokens))!r})
        assert restored.startswith({restored_first_line!r}) and len(restored) == {len(restored_first_line) + count}
        assert restored.count("\\r") == 0 and restored.endswith("\\n" * 1000)
    """)
    assert peak < 2 * count + 64 * MIB


@pytest.mark.slow
def test_three_hundred_million_crlf_lines_after_a_traceback_line_keep_at_most_two_copies():
    count = 300_000_000
    peak = peak_memory_of(f"""
        restored = zantibrel.decompress({tagged_line_then_crlf_lines("$PY|TB|x", count)!r})
        assert restored.endswith("\\n" * 1000) and len(restored) < {count + 64}
    """)
    assert peak < 2 * (count + 64) + 64 * MIB


# Every line a tagged line, each restored to a longer or a shorter line: the
# result, written wholly as pieces, is placed in the memory of the text it
# restores as the restore goes, or, past its room, is not copied once more.
@pytest.mark.slow
@pytest.mark.parametrize(
    "line, restored_line",
    [
        pytest.param("$PY|TB|x\r\n", "Traceback (most recent call last):\n", id="longer"),
        pytest.param("$XC|B|3|x|y\n", "   x y\n", id="shorter"),
    ],
)
def test_tagged_lines_rewritten_one_and_all_keep_at_most_two_copies(line, restored_line):
    count = 10_000_000
    peak = peak_memory_of(f"""
        restored = zantibrel.decompress({output(repeat({"Text": line}, count))!r})
        assert len(restored) == {len(restored_line) * count}
        assert restored.count({restored_line.split()[0]!r}) == {count}
        assert restored.endswith({restored_line * 2!r})
    """)
    assert peak < 2 * len(restored_line) * count + 64 * MIB


# A frame or exception line of millions of fields comes back as the few
# fields it restores: those are read, and the others are not split into a
# list of their own, which took eight times the line.
@pytest.mark.parametrize(
    "line, restored_line",
    [
        pytest.param("$PY|FL|3|f|a.py", '  File "a.py", line 3, in f\n', id="a frame"),
        pytest.param("$PY|EX|E|m", "E: m\n", id="an exception"),
    ],
)
def test_a_line_of_millions_of_fields_keeps_only_what_it_restores(line, restored_line):
    tokens = [text(line), repeat({"Text": "|x"}, 8_000_000)]
    peak = peak_memory_of(f"""
        restored = zantibrel.decompress({output(",".join(tokens))!r})
        assert restored == {restored_line!r}
    """)
    assert peak < 64 * MIB


# One line of millions of copies that the restores cut to a few fields is
# restored from a few copies and one more: the line is never built.
@pytest.mark.parametrize(
    "tokens, restored_line",
    [
        pytest.param([repeat({"Diff": {"base": "$PY|FL|a.py|3|f\n" * 30, "patch": "$JEX|x\n" * 30}}, 1_000_000)],
                     '  File "f $PY", line a.py, in 3\n', id="a diff whose base's lines join"),
        pytest.param([repeat({"Text": "$PY|FL|a.py|3|f"}, 20_000_000)], '  File "f$PY", line a.py, in 3\n',
                     id="frame lines"),
        pytest.param([repeat({"Text": "$JST|x"}, 50_000_000)], "\tat x$JST.x$JSTx$JST\n", id="java frames"),
        pytest.param([text("a "), repeat({"Text": "// [FUZZY_DUP] base=$P1, patch=1:a->b"}, 8_000_000)],
                     "one b three\n", id="near duplicates after a head"),
        pytest.param([text("$PY|EX|E|m"), repeat({"Text": "|x"}, 150_000_000), text("|y\r\nend")], "E: m\nend\n",
                     id="a tagged line of millions of fields and a tail"),
        pytest.param([repeat({"Text": "$JST|x"}, 25_000_000), repeat({"Text": "$JEX|y"}, 25_000_000), text("\n")],
                     "\tat x$JST.x$JSTx$JST\n", id="two runs of copies on one line"),
        # A value of pieces (a tag, a name's value) repeated is a repeat of
        # the text they make.
        pytest.param([repeat({"DictRef": "$P3"}, 10_000_000)], '  File "f$PY", line one a three, in 3\n',
                     id="a value of pieces repeated on one line"),
    ],
)
def test_one_line_of_copies_cut_to_a_few_fields_is_never_built(tokens, restored_line):
    result = output(",".join(tokens), paths={"$P1": "one a three", "$P3": "$PY|FL|$P1|3|f"})
    peak = peak_memory_of(f"""
        restored = zantibrel.decompress({result!r})
        assert restored == {restored_line!r}
    """)
    assert peak < 64 * MIB


# A frame whose last field is 300 million copies: the restore's line holds
# them between its head and its tail, and is written from one copy.
def test_one_line_of_copies_rewritten_around_them_keeps_at_most_two_copies():
    count = 300_000_000
    tokens = [text("$PY|FL|a.py|3|"), repeat({"Text": "f"}, count)]
    peak = peak_memory_of(f"""
        restored = zantibrel.decompress({output(",".join(tokens))!r})
        assert restored.startswith('  File "fff') and restored.endswith('f", line a.py, in 3\\n')
        assert len(restored) == {count + len('  File "", line a.py, in 3') + 1}
    """)
    assert peak < 2 * count + 64 * MIB


# One tagged line of a hundred megabytes, rewritten whole: its rewrite was
# built once to size the result and again to write it, and the first was
# still held while the second was built.
def test_one_long_tagged_line_holds_one_rewrite_of_it_at_a_time():
    count = 8_000_000
    block = "$XC|B|3|x|y "
    peak = peak_memory_of(f"""
        restored = zantibrel.decompress({output(repeat({"Text": block}, count))!r})
        assert restored.startswith("   x y $XC|B|3|x|y ") and len(restored) == {len(block) * count - 4}
    """)
    assert peak < 3 * len(block) * count + 64 * MIB


# One long tagged line that its restore rewrites a little shorter: the
# rewrite stood in the writer's pieces beside the line and the rewrite
# itself, and a field of the rest of the line was copied before the line
# was built of it.
@pytest.mark.parametrize(
    "block, restored_head",
    [
        pytest.param("$SYS|x ", "x $SYS x $SYS x $SYS", id="a system log line"),
        pytest.param("$DB|PG|x ", "x $DB [PG] x $DB:  PG|x ", id="a database log line"),
        pytest.param("$XC|B|3|x|y ", "   x y $XC|B|3|x|y ", id="an xcode line"),
        pytest.param("$XC|CD|2|y ", "  cd y $XC|CD|2|y ", id="an xcode line with a keyword"),
    ],
)
def test_one_long_rewritten_line_keeps_at_most_two_copies(block, restored_head):
    count = 120_000_000 // len(block)
    peak = peak_memory_of(f"""
        restored = zantibrel.decompress({output(repeat({"Text": block}, count))!r})
        assert restored.startswith({restored_head!r}) and restored.endswith("\\n")
    """)
    assert peak < 2 * len(block) * count + 64 * MIB


# A value that names its own placeholder, at once or through another value,
# has no end: every restore step that expands placeholders found it again in
# the text the step before left, and grew it once more.
@pytest.mark.parametrize(
    "paths, macros",
    [
        pytest.param({"$P1": "$P1/$P"}, {}, id="itself and more"),
        pytest.param({"$P1": "$M1$P1$$M1/$P"}, {"$M1": "$P1"}, id="through a macro"),
        pytest.param({"$P1": "$P1$"}, {}, id="itself and a dollar"),
        # The restore steps read "$P1" inside "$P1x" whatever follows it.
        pytest.param({"$P1": "$P1x"}, {}, id="itself run on by a letter"),
        pytest.param({"$P1": "$P1x$P1x$P1x"}, {}, id="itself run on, thrice"),
        pytest.param({"$P1": "/a/$M1_"}, {"$M1": "$P1"}, id="through a macro run on by '_'"),
    ],
)
def test_self_naming_values_are_refused_before_anything_is_built(paths, macros):
    result = json.loads(output(text("$P1 " * 250_000), paths=paths))
    result["dictionary"]["macros"] = macros
    peak = peak_memory_of(f"""
        import pytest
        with pytest.raises(RuntimeError, match="^Decompression error: E_REHYDRATION_DICT_RESOLUTION_FAILED:the value of \\$"):
            zantibrel.decompress({json.dumps(result)!r})
    """)
    assert peak < 64 * MIB


# A chain of values each naming the next run on by a letter ("$P2x") was
# followed one link per restore step, and came back as "a $P12xxxxxxxxxxx b"
# without a word. It is refused, as is the one-link form.
@pytest.mark.parametrize(
    "paths",
    [
        pytest.param({**{f"$P{i}": f"$P{i + 1}x" for i in range(1, 12)}, "$P12": "end"}, id="twelve deep"),
        pytest.param({"$P1": "$P2x", "$P2": "end"}, id="one link"),
    ],
)
def test_values_naming_a_placeholder_run_on_are_refused(paths):
    with pytest.raises(RuntimeError, match="^Decompression error: E_REHYDRATION_DICT_RESOLUTION_FAILED:the value of "
                                           "\\$P1 holds \\$P2x, which the restore steps read as \\$P2 "):
        zantibrel.decompress(output(text("a $P1 b"), paths=paths))
