"""The version-control plugin through the module.

A recognised status or log block comes back as it was; other version-control output comes
back line by line under a "$VCS {tool}" header, which the restore takes off. (What the override files say on stderr is
checked in test_vcs_overrides.py.)
"""
import json
from pathlib import Path

import pytest

import zantibrel

REAL = Path(__file__).resolve().parents[1] / "fixtures" / "real"

GIT_STATUS = (
    "git status\nOn branch main\nChanges not staged for commit:\n"
    '  (use "git add <file>..." to update what will be committed)\n\tmodified:   src/lib.rs\n'
)
SVN_LOG = "svn log -l 1\nr42 | alice | 2024-01-02 | 1 line\n"
HG_UPDATE = (
    "hg update -C stable\n     resolving manifests\n\t\tgetting main.c\n"
    "1 files updated, 0 files merged, 0 files removed, 0 files unresolved\n"
)
HG_UPDATE_PASSED = (
    "$VCS hg\nhg update -C stable\n  resolving manifests\n getting main.c\n"
    "1 files updated, 0 files merged, 0 files removed, 0 files unresolved\n"
)


def compress(text):
    return json.loads(zantibrel.compress(text))


def dictionary_is_empty(dictionary):
    return all(not entries for entries in dictionary.values())


@pytest.mark.parametrize("text", [GIT_STATUS, SVN_LOG], ids=["git status", "svn log"])
def test_recognised_block_comes_back_unchanged(text):
    result = compress(text)
    assert result["tokens"] == [{"Text": text[:-1]}]
    assert dictionary_is_empty(result["dictionary"])


def test_other_output_goes_through_the_line_pass_under_a_header_the_restore_takes_off():
    result = compress(HG_UPDATE)
    assert result["tokens"] == [{"Text": HG_UPDATE_PASSED}]
    assert zantibrel.decompress(json.dumps(result)) == HG_UPDATE_PASSED.removeprefix("$VCS hg\n")


def test_paths_of_the_line_pass_come_back_from_the_dictionary():
    text = "svn commit -m fix\nSending        src/components/widget.c\nCommitted revision 7.\n"
    result = compress(text)
    [token] = result["tokens"]
    assert token["Text"] == "$VCS svn\nsvn commit -m fix\nSending        $P1/widget.c\nCommitted revision 7.\n"
    assert result["dictionary"]["paths"] == {"$P1": "src/components"}
    assert zantibrel.decompress(json.dumps(result)) == text


def compact_words(result):
    """The words a model reads of a result, the line pass's "$VCS {tool}" headers left out."""
    text = "".join(next(iter(token.values())) for token in result["tokens"])
    return [word for line in text.splitlines() if not line.startswith("$VCS ") for word in line.split()]


@pytest.mark.parametrize("name", ["hg/log.txt", "bzr/log.txt", "darcs/log.txt", "darcs/annotate.txt"])
def test_real_logs_and_annotations_keep_every_word_of_every_line(name):
    """Printed without the command, paragraph after paragraph: no data-format or code plugin reshapes them."""
    text = (REAL / name).read_text(encoding="utf-8")
    result = compress(text)
    assert dictionary_is_empty(result["dictionary"])
    assert compact_words(result) == text.split()
    restored = zantibrel.decompress(json.dumps(result))
    assert restored.split() == text.split()


def hunks(text):
    """Each hunk of a unified diff: its header and its lines, exactly as written."""
    found = []
    for line in text.splitlines():
        if line.startswith("@@ -"):
            found.append([line])
        elif found and found[-1] is not None and line[:1] in (" ", "+", "-", "\\"):
            found[-1].append(line)
        elif found:
            found.append(None)
    return [hunk for hunk in found if hunk is not None]


@pytest.mark.parametrize("name", [
    "git/docs_log_patches.txt", "git/log_patches.txt", "git/diff.txt", "hg/diff.txt", "svn/diff.txt",
    "cvs/diff.txt", "bzr/diff.txt", "darcs/diff.txt", "fossil/diff.txt",
])
def test_real_patches_come_back_with_every_hunk_line_as_it_was(name):
    """A blank context line stays in its hunk, and no markup or table plugin rewrites a hunk line."""
    text = (REAL / name).read_text(encoding="utf-8")
    restored = zantibrel.decompress(zantibrel.compress(text))
    assert hunks(text)
    assert hunks(restored) == hunks(text)


def without_blank_lines(text):
    """Blank lines do not come back; every other line does."""
    return "".join(line for line in text.splitlines(keepends=True) if line.strip())


@pytest.mark.parametrize(
    "text",
    [
        "svn commit -m fix\nSending        src/components/widget.c\nCommitted revision 7.\n",
        "svn commit -m fix\nSending        a.c\nCommitted revision 7.\n\nsvn commit -m more\nSending        b.c\n"
        "Committed revision 8.\n",
        (REAL / "cvs" / "update.txt").read_text(encoding="utf-8"),
    ],
    ids=["svn commit", "two svn commits", "real cvs update"],
)
def test_the_restore_takes_off_every_header_the_line_pass_wrote(text):
    result = compress(text)
    assert any(token.get("Text", "").startswith("$VCS ") for token in result["tokens"])
    restored = zantibrel.decompress(json.dumps(result))
    assert not any(line.startswith("$VCS ") for line in restored.splitlines())
    assert restored.split() == text.split()


@pytest.mark.parametrize(
    "text",
    [
        "$VCS svn\nsvn commit -m fix\nSending        a.c\nCommitted revision 7.\n",
        "svn commit -m fix\nSending        a.c\n$VCS git\nCommitted revision 7.\n",
        "svn commit -m fix\nSending        a.c\n\n$VCS cvs\n\nCommitted revision 7.\n",
    ],
)
def test_input_that_holds_a_header_comes_back_as_it_went_in(text):
    assert zantibrel.decompress(zantibrel.compress(text)) == without_blank_lines(text)


# git log --stat quotes each message four blanks in; messages that name other tools'
# commands, or open like a status row ("A …", "M …"), are still a git log's prose.
GIT_LOG_STAT = """commit 72cd51a6ca87e9fc7f84da1a28bad07d044f70b3
Author: A Developer <dev@example.org>
Date:   Wed Dec 16 02:35:51 2026 +0000

    A call's stages all run on at most eight workers, not only its chunks

    cvs update and cvs checkout read no record of a file from a line that reports trouble

 src/plugins/vcs/tools/cvs/parser_lines.cpp | 2 +
 1 file changed, 2 insertions(+)

commit 4a9f24c9deeda0306935c55548a7f43bd2c01523
Author: A Developer <dev@example.org>
Date:   Tue Dec 15 22:36:16 2026 +0000

    hg update keeps its merge lines; p4 submit and p4 changes name their depot paths like ... //depot/a.c

    git blame --porcelain keeps its source lines on the AI road
    M   the status letter stays with its path
"""


def test_a_git_log_quoting_other_tools_gets_no_header_of_theirs():
    result = compress(GIT_LOG_STAT)
    texts = "".join(token.get("Text", "") for token in result["tokens"])
    assert "$VCS" not in texts
    assert zantibrel.decompress(json.dumps(result)) == without_blank_lines(GIT_LOG_STAT)
