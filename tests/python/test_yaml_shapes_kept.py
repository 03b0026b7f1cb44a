"""A YAML document keeps its data in every shape a reader reads: beside
complex keys, flow collections over lines, properties, markers and
directives, past the slicer's 2,000 lines, and past 1 MiB, where the text is
read in chunks and a repeated line may stand for itself by reference. Each
stream is compared document by document."""
import subprocess
import sys
from pathlib import Path

import pytest
import yaml

from yaml_loading import loaded, restored
from yaml_shapes import Draws, NamedWriter, ShapeWriter


def changed_documents(text):
    """The numbers of the documents that load to other data, or all of them
    where the restore no longer loads."""
    before = loaded(text)
    try:
        after = loaded(restored(text))
    except yaml.YAMLError:
        return list(range(len(before)))
    if len(after) != len(before):
        return list(range(len(before)))
    return [n for n, (was, now) in enumerate(zip(before, after)) if was != now]


SHAPES = [
    # Complex keys, beside blank lines and trailing blanks.
    pytest.param("? |\n\n  cafe spec\n", id="complex-key-literal-blank-line"),
    pytest.param("? complex key\n\n  x name\n", id="complex-key-plain-blank-line"),
    pytest.param("? complex key\n: |+2\n\n", id="complex-value-kept-final-line"),
    pytest.param("? >+\n\n", id="complex-key-folded-kept-final-line"),
    pytest.param("? a\n: |\n  b \n", id="complex-value-trailing-blank"),
    pytest.param("? >+\n ready api  \n port step\n\n pending\n \n: \"beta \n beta\"\n", id="complex-key-kept-line-of-blanks"),
    pytest.param("a: 1\n? b\n\n\n: c d\n\n  e f\n", id="complex-value-after-blank-lines"),
    pytest.param("top:\n  ? >1+\n   deploy beta  \n\n    # note\n  : x\n", id="nested-complex-key-blank-line"),
    # Flow collections over lines, an empty one too.
    pytest.param("x: [\n]\nk: alpha gamma\n\n  delta gamma\n", id="empty-flow-sequence-then-plain-blank-line"),
    pytest.param("a: [\n]\nb: >-2\n    16948   \n", id="empty-flow-sequence-then-folded-trailing-blanks"),
    pytest.param("x: |+\n  naive   \ny: [\n]\n", id="kept-literal-then-empty-flow-sequence"),
    pytest.param("x: {\n}\nk: a\n\n  b\n", id="empty-flow-mapping-then-plain-blank-line"),
    pytest.param("- [\n]\n- spec \n\n worker\t\n", id="empty-flow-sequence-item-then-plain-blank-line"),
    pytest.param("k: [a,\n\n  'b\n\n  c', d]\nj: |\n  e \n", id="flow-entries-over-blank-lines"),
    pytest.param("k: \"a\n\nb c\"\nj: 1\n", id="quoted-value-going-on-at-the-margin"),
    pytest.param("{\n  k:\n\n\n  a b  \n\n  c,\n  j: !!map {\n  } }\n", id="document-of-one-flow-mapping"),
    # Properties before a node, and a value on the line after its key.
    pytest.param("- !!str a\n\n  b\n", id="tagged-item-blank-line"),
    pytest.param("!!str k: |\n  a \n", id="tagged-key-literal-trailing-blank"),
    pytest.param("!!map\nk: a\n\n  b\n", id="tagged-root-blank-line"),
    pytest.param("&anchor k: a\n\n  b\nj: *anchor\n", id="anchored-key-blank-line"),
    pytest.param("k:\n\n  a\n\n  b\n", id="value-after-a-blank-line"),
    pytest.param("- \n\n  a\n\n  b\n", id="item-value-after-a-blank-line"),
    pytest.param("k:\n\n 'a\n\n b'\n", id="quoted-value-after-a-blank-line"),
    # Markers, directives and documents that are one scalar.
    pytest.param("%YAML 1.1\n--- |\n  pending \n \n\n", id="literal-document-after-a-directive"),
    pytest.param("---\n\n\n  port api\n db spec build  \n\n \n alpha spec\n", id="plain-document-after-blank-lines"),
    pytest.param("k: >\n  build \n\n... # end\n--- >3\n   spec nginx \n", id="folded-document-after-an-end-mark"),
    pytest.param("%TAG !e! tag:yaml.org,2002:\n---\nk:\n  a: !e!str 42\n\nl: !e!map {\n  b: 1 }\n",
                 id="tags-a-directive-names-past-a-blank-line"),
    pytest.param("a: 1\r\n? b\r\n\r\n  c\r\n: |\r\n  d \r\n", id="crlf-complex-key"),
]


@pytest.mark.parametrize("text", SHAPES)
def test_a_document_of_every_shape_comes_back_with_its_data(text):
    assert loaded(text), text
    assert changed_documents(text) == []


@pytest.mark.parametrize("count", [400, 1200, 3000])
def test_a_stream_longer_than_a_slice_keeps_the_blank_lines_of_its_values(count):
    text = "".join(f"---\nmetadata:\n  name: cm-{i}\ndata:\n  p: a b\n\n    c d\n" for i in range(count))
    assert changed_documents(text) == []


def test_a_document_longer_than_a_slice_keeps_the_blank_lines_of_every_value():
    text = "data:\n" + "".join(f"  p{i}: a b\n\n    c d\n" for i in range(700))
    assert text.count("\n") > 2100
    assert changed_documents(text) == []


@pytest.mark.parametrize("writer", [NamedWriter, ShapeWriter], ids=["scalar-styles", "every-shape"])
def test_a_long_document_of_every_blank_bearing_style_comes_back_with_its_data(writer):
    text = Draws(3).long_document(writer)
    assert text.count("\n") > 2100
    assert changed_documents(text) == []


def test_generated_documents_of_every_shape_come_back_with_their_data():
    changed = [text for text in Draws(94).shapes(300) if changed_documents(text)]
    assert changed == []


@pytest.mark.parametrize("seed", [94, 97])
def test_a_stream_past_one_mebibyte_of_every_shape_keeps_every_document_s_data(seed):
    # Documents drawn again and again from a pool: past the first of each,
    # its lines stand earlier in the stream and may go by reference, and
    # chunks are cut inside documents.
    text = Draws(seed).large_stream(ShapeWriter)
    assert len(text.encode()) > 1 << 20
    assert changed_documents(text) == []


def test_a_stream_past_one_mebibyte_with_block_scalar_keys_keeps_every_document_s_data():
    documents = [f"---\n? |\n  key line {n % 7}\n  second  \n: value {n % 3}\n? >+\n  other\n\n"
                 f": [\n  'a\n\n  b']\nplain: a b\n\n  c d\n" for n in range(13000)]
    text = "".join(documents)
    assert len(text.encode()) > 1 << 20
    assert changed_documents(text) == []


def test_a_small_document_a_reader_could_multiply_without_end_is_read_at_once():
    # Read by a reader that builds its own nodes, this document of under 50
    # bytes took gigabytes; the call must end within a memory cap.
    text = 'd:\n  ?\n  : [\n [\n ],{\n  "":\n  i},\n [],\n\n   p\n]\n'
    script = (
        "import resource, sys\n"
        "resource.setrlimit(resource.RLIMIT_AS, (1 << 30, 1 << 30))\n"
        "import zantibrel\n"
        f"print(zantibrel.decompress(zantibrel.compress({text!r})), end='')\n"
    )
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=120,
                          cwd=Path(__file__).parent)
    assert done.returncode == 0, done.stderr
    assert loaded(done.stdout) == loaded(text)
