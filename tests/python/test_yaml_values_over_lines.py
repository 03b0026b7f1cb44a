"""A YAML value written over lines comes back with its data: the blank lines
inside a plain scalar, the trailing blanks and kept final lines of a block
scalar, a block scalar's indentation indicator, in a document of any length,
whichever road the document takes (the yaml plugin, or a slice kept as
written), in a stream of any size (past 1 MiB, where a repeated line may
stand for itself by reference)."""
import re

import pytest
import yaml

from yaml_loading import LOADER, loaded, restored
from yaml_scalar_styles import documents


SHAPES = [
    pytest.param("k: a b\n\n  c d\n", id="plain-blank-line"),
    pytest.param("k: a b\n\n\n  c d\nj: 1\n", id="plain-two-blank-lines"),
    pytest.param("top:\n  k: a b\n\n    c d\n  j: 1\n", id="plain-blank-line-nested"),
    pytest.param("top:\n  mid:\n    k: a b\n  \n       c d\n    j: 1\n", id="plain-blank-line-deeper"),
    pytest.param("- a b\n\n  c d\n- e\n", id="plain-blank-line-sequence-item"),
    pytest.param("metadata:\n  annotations:\n    note: first paragraph\n\n      second paragraph\n  name: x\n",
                 id="plain-annotation-with-a-paragraph"),
    pytest.param("k: |\n  a \n  b\n", id="literal-trailing-blank"),
    pytest.param("k: >\n  a \n  b\n", id="folded-trailing-blank"),
    pytest.param("k: |\n  a\t\n  b\nj: 1\n", id="literal-trailing-tab"),
    pytest.param("k: |-\n  a\n   \nj: 1\n", id="literal-line-of-blanks-deeper-than-its-lines"),
    pytest.param("k: >+\n  a\n\n", id="folded-keep-final-blank-line"),
    pytest.param("k: |+\n  a\n\n\n", id="literal-keep-final-blank-lines"),
    pytest.param("k: |2\n    a \n   b\n", id="literal-indentation-indicator"),
    pytest.param("- |2-\n    a\n   b \n- x\n", id="literal-indentation-indicator-in-a-sequence"),
    pytest.param("k: >1\n  a \n b\n", id="folded-indentation-indicator"),
    pytest.param("k: >1+\n  a\n b\n\n", id="folded-indentation-indicator-keep"),
    pytest.param("x:\n  k: >2\n     a\n    b  \n", id="folded-indentation-indicator-nested"),
    # A first key holding blanks opens a line as prose may; a later entry
    # shows the document, whose value keeps its blank lines.
    pytest.param("my key: a b\n  c\n\n  d e\nj: 1\n", id="first-key-holding-blanks-blank-line"),
    pytest.param("my key: a b\n  c\n\n \n  d e\n# note\nj: 1\n", id="first-key-holding-blanks-two-blank-lines"),
    pytest.param("my key: a\n  b\n\n  c\n\nj: 1\n", id="first-key-holding-blanks-entry-after-a-blank-line"),
    pytest.param("my key:\n  sub: a\n    b\n\n    c\n  k: |\n    x \n", id="first-key-holding-blanks-nested"),
    pytest.param("my key:\n  sub: a\n    b\n\n    c\n  k: d\n", id="first-key-holding-blanks-alone-nested"),
    pytest.param("my key:\n  - a\n    b\n\n    c\n", id="first-key-holding-blanks-alone-sequence"),
    pytest.param("ready_10: backend544\n\n\n  alpha'\nworker_17:\n  pending:  # api\n     nginx db gamma \n"
                 "  redis_22: |2\n", id="indicator-after-plain-over-blank-lines"),
]


@pytest.mark.parametrize("text", SHAPES)
def test_a_value_over_lines_comes_back_with_its_data(text):
    back = restored(text)
    assert loaded(back) == loaded(text), back


def long_document(sections):
    """A document past the slicer's 2,000 lines: sections of plain values
    over blank lines, block scalars with trailing blanks, kept final lines."""
    lines = []
    for i in range(sections):
        lines += [f"section_{i}:", f"  note: first words {i}", "", f"    more words {i}",
                  "  script: |", f"    run {i}  ", "    done ", "  kept: |+", f"    last {i}", ""]
    return "\n".join(lines) + "\nend: 1\n"


def test_a_document_longer_than_a_slice_comes_back_with_its_data():
    text = long_document(210)
    assert text.count("\n") > 2000
    back = restored(text)
    assert loaded(back) == loaded(text)


def test_every_generated_document_of_every_scalar_style_comes_back_with_its_data():
    changed = []
    for text in documents(seed=94, count=300):
        try:
            if loaded(restored(text)) != loaded(text):
                changed.append(text)
        except yaml.YAMLError:
            changed.append(text)
    assert changed == []


def documents_of(text):
    """Each document of a stream, loaded on its own: one that no longer
    loads is told apart from the rest rather than ending the count."""
    loaded_documents = []
    for document in re.split(r"^---\n", text, flags=re.M)[1:]:
        try:
            loaded_documents.append(yaml.load(document, Loader=LOADER))
        except yaml.YAMLError:
            loaded_documents.append("unloadable")
    return loaded_documents


def test_a_stream_past_one_mebibyte_comes_back_with_every_document_s_data():
    # The shapes again and again: each of their lines stands earlier in the
    # stream, so past 1 MiB each is a repeat that might go by reference.
    shapes = [param.values[0] for param in SHAPES]
    documents = [f"---\n# {n}\n{shapes[n % len(shapes)]}\n" for n in range(30000)]
    text = "".join(documents)
    assert len(text.encode()) > 1 << 20
    back = restored(text)
    changed = [n for n, (before, after) in enumerate(zip(documents_of(text), documents_of(back))) if before != after]
    assert changed == [] and len(documents_of(back)) == len(documents)


COMMAND_LINES = [
    pytest.param("$ cat values.yaml\n", id="prompt"),
    pytest.param("me@box:~/k8s$ kubectl get configmap app -o yaml\n", id="user-prompt"),
    pytest.param("+ cat values.yaml\n", id="shell-trace"),
    pytest.param("$ ls\nvalues.yaml\n$ cat values.yaml\n", id="after-another-command"),
]


@pytest.mark.parametrize("command", COMMAND_LINES)
def test_a_document_a_command_prints_comes_back_with_its_data(command):
    changed = []
    for text in documents(seed=94, count=100):
        back = restored(command + text)
        if not back.startswith(command) or loaded(back[len(command):]) != loaded(text):
            changed.append(text)
    assert changed == []
