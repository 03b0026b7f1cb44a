"""A plugin claims a slice by its structure, never by a word found in prose or in a
line of code: every line of these texts keeps its words in what a model reads."""
import json
import re
from pathlib import Path

import pytest

import zantibrel

FIXTURES = Path(__file__).resolve().parents[1] / "fixtures"
PLACEHOLDER = re.compile(r"\$\w+")
WORD = re.compile(r"\w+")


def dictionary_values(dictionary):
    values = {}
    for name, entries in dictionary.items():
        for entry_map in (entries.values() if name == "custom" else [entries]):
            values.update(entry_map)
    return values


def view(text):
    """The joined Text tokens of the compress result, its placeholders expanded."""
    result = json.loads(zantibrel.compress(text))
    values = dictionary_values(result["dictionary"])
    joined = "".join(token["Text"] for token in result["tokens"] if "Text" in token)
    for _ in range(10):
        expanded = PLACEHOLDER.sub(lambda m: values.get(m.group(0), m.group(0)), joined)
        if expanded == joined:
            break
        joined = expanded
    return joined


def lines_losing_words(text):
    """The input lines no line of the view holds every word (numbers included) of."""
    view_lines = [WORD.findall(line) for line in view(text).splitlines()]
    lost = []
    for line in text.splitlines():
        words = WORD.findall(line)
        if words and not any(_holds_in_order(candidate, words) for candidate in view_lines):
            lost.append(line)
    return lost


def _holds_in_order(candidate, words):
    remaining = iter(candidate)
    return all(word in remaining for word in words)


CASES = {
    "protocol in prose": "using protocol v2\nstep 1 done\nstep 2 done\nstep 3 failed: timeout\nstep 4 done\nshutdown\n",
    "java service log": (FIXTURES / "claiming" / "handmade_java_service_protocol.txt").read_text(),
    "numbers in an apt log": (FIXTURES / "claiming" / "handmade_apt_term_log.txt").read_text(),
    "json in a code line": (
        "    def test_total():\n"
        ">       total([{\"price\": 1}])\n"
        "E       TypeError: unsupported operand type(s) for +: 'int' and 'str'\n"
    ),
    "sentences opening with statement words": (
        "Update the mirror list before 10:30 and retry 3 times.\n"
        "Select one of the 2 regions from the list in the console.\n"
        "update-alternatives: using /usr/bin/vim.basic to provide /usr/bin/vi (vi) in auto mode\n"
    ),
}


@pytest.mark.parametrize("name", sorted(CASES))
def test_every_line_keeps_its_words(name):
    assert lines_losing_words(CASES[name]) == []


@pytest.mark.parametrize("text", [
    "SELECT id, name FROM users WHERE id IN (1, 2, 3) AND name LIKE 'bob%' ORDER BY id LIMIT 10;\n",
    "$ protoc --go_out=. api.proto\nloading plugin protoc-gen-go\nreading imports of api.proto\n" + "".join(
        f"proto/acme/orders/v1/service.proto:{line}:5: error: \"{name}\" is not defined.\n"
        for line, name in ((3, "Order"), (7, "Item"), (9, "Price"), (12, "Cart"))),
])
def test_the_check_sees_a_data_plugin_rewrite_its_own_text(text):
    """The same check reports the lines that a data-format plugin rewrites on its own text."""
    assert lines_losing_words(text) != []


def hunk_lines(text, kinds=" +-\\"):
    """The non-blank lines inside the diff hunks of a text, in order, of the
    given kinds (unchanged, added, removed, note)."""
    lines, inside = [], False
    for line in text.splitlines():
        if line.startswith("@@ -"):
            inside = True
        elif inside and line[:1] in (" ", "+", "-", "\\"):
            if line.strip() and line[:1] in kinds:
                lines.append(line)
        else:
            inside = False
    return lines


def missing_in_order(wanted, restored):
    remaining = iter(restored.splitlines())
    return [line for line in wanted if line not in remaining]


# The hand-made patches hold hunks with long runs of unchanged lines, which
# the diff plugin folds by its own rule; their added and removed lines must
# still come back as they were, and no other plugin may touch a hunk.
@pytest.mark.parametrize("name, kinds", [
    ("diff/handmade_log_patches_html_table.txt", "+-"),
    ("real/git/log_patches.txt", " +-\\"),
    ("real/git/docs_log_patches.txt", " +-\\"),
])
def test_every_hunk_line_comes_back_as_it_was(name, kinds):
    text = (FIXTURES / name).read_text(encoding="utf-8")
    wanted = hunk_lines(text, kinds)
    assert len(wanted) >= 4
    restored = zantibrel.decompress(zantibrel.compress(text))
    assert missing_in_order(wanted, restored) == []


def test_the_hunk_check_sees_a_joined_or_reindented_line():
    text = (FIXTURES / "diff" / "handmade_log_patches_html_table.txt").read_text(encoding="utf-8")
    joined = text.replace(" <head>\n   <title>", " <head><title>")
    reindented = text.replace("   <div class=", "    <div class=")
    for changed in (joined, reindented):
        assert missing_in_order(hunk_lines(text), changed) != []


# Plain text that only names a tool: a file listing, a one-line log, prose.
# Every plugin has a folder named after it, and the commands and states of
# the tools whose names are words of their own are named too.
SOURCE_ROOT = Path(__file__).resolve().parents[2]
TOOL_NAMES = sorted(path.name.removesuffix("_plugin") for path in (SOURCE_ROOT / "src" / "plugins").iterdir()
                    if path.name.endswith("_plugin")) + [
    "vcs", "aws cloudformation", "CloudFormation", "CREATE_IN_PROGRESS", "UPDATE_ROLLBACK", "pulumi up",
    "helm install", "terraform plan", "protoc", "pytest", "bazel build", "ansible-playbook"]


def file_listing_naming(tool):
    paths = [f"src/module{i}/part{i % 7}.cpp" for i in range(300)]
    paths.insert(150, f"infra/{tool}/README.md")
    return "".join(path + "\n" for path in paths)


def oneline_log_naming(tool):
    subjects = [f"{i * 7919:07x} Keep the order of entry {i} when a chunk is cut" for i in range(300)]
    subjects.insert(120, f"{0xabcdef1:07x} Read the {tool} output by its lines")
    return "".join(subject + "\n" for subject in subjects)


def prose_naming(tool):
    return "".join(f"Step {i} is done; see the {tool} docs for what it reads from {i} files.\n" for i in range(120))


def source_tree_listing():
    return "".join(f"{path.relative_to(SOURCE_ROOT)}\n" for path in sorted((SOURCE_ROOT / "src").rglob("*")))


@pytest.mark.parametrize("shape", [file_listing_naming, oneline_log_naming, prose_naming])
def test_a_text_naming_a_tool_comes_back_as_written(shape):
    altered = [tool for tool in TOOL_NAMES if zantibrel.decompress(zantibrel.compress(shape(tool))) != shape(tool)]
    assert altered == []


def test_a_listing_of_the_source_tree_comes_back_as_written():
    text = source_tree_listing()
    assert "cloudformation_plugin" in text and text.count("\n") > 500
    assert zantibrel.decompress(zantibrel.compress(text)) == text
