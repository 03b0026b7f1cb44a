"""The git-diff plugin through the module: hunks folded, a fold that does not pay refused."""
import json

import pytest

import zantibrel

DIFF = (
    "diff --git a/src/app.txt b/src/app.txt\nindex 1111111..2222222 100644\n"
    "--- a/src/app.txt\n+++ b/src/app.txt\n@@ -1,15 +1,15 @@ section one\n"
    + "".join(" context line %02d\n" % k for k in range(1, 11))
    + "-gone value\n+here value\n context line 11\n context line 12\n context line 13\n context line 14\n"
)

FOLDED = (
    "diff --git a/src/app.txt b/src/app.txt\nindex 1111111..2222222 100644\n"
    "--- a/src/app.txt\n+++ b/src/app.txt\n@@ -1,15 +1,15 @@ section one\n"
    "  ... 9 context lines suppressed ...\n context line 10\n-gone value\n+here value\n"
    " context line 11\n  ... 2 context lines suppressed ...\n context line 14\n"
)


def test_diff_comes_back_with_its_hunk_folded():
    # git_diff's 1.0 wins over smart_path's path confidence; the vcs plugin
    # does not claim a text whose first line is a diff header.
    result = json.loads(zantibrel.compress(DIFF))
    assert result["tokens"] == [{"Text": FOLDED}]
    assert all(entries == {} for entries in result["dictionary"].values())
    assert result["metadata"]["original_size"] == 397
    assert result["metadata"]["slice_count"] == 21


def test_folded_diff_restores_to_its_folded_text():
    assert zantibrel.decompress(zantibrel.compress(DIFF)) == FOLDED


def test_diff_whose_copy_would_be_longer_comes_back_as_it_was():
    small = "diff --git a/x.txt b/x.txt\n--- a/x.txt\n+++ b/x.txt\n@@ -1,1 +1,1 @@\n-gone\n+here\n"
    # The slice lacks the final line feed, which the copy would add.
    assert json.loads(zantibrel.compress(small))["tokens"] == [{"Text": small[:-1]}]


def hunk(heading, context):
    """A hunk whose long runs of context fold, with its header's section heading."""
    before = "".join(" unchanged line number %02d of the file\n" % k for k in range(8))
    return (
        "diff --git a/src/depth.cc b/src/depth.cc\n--- a/src/depth.cc\n+++ b/src/depth.cc\n"
        "@@ -86,11 +86,12 @@" + heading + "\n" + before + context + "\n-old line\n+new line\n" + before
    )


@pytest.mark.parametrize(
    "heading, context",
    [
        (" depth; the C++ side keeps its limit", " whose strings are read as written"),
        (" def fold(self):", "         indented = deeper(than, the, marker)"),
        ("", "\ttab after the marker"),
    ],
)
def test_hunk_headers_and_kept_context_lines_come_back_as_written(heading, context):
    text = hunk(heading, context)
    restored = zantibrel.decompress(zantibrel.compress(text)).splitlines()
    assert "context lines suppressed" in "\n".join(restored)
    assert "@@ -86,11 +86,12 @@" + heading in restored
    assert context in restored
    kept = [line for line in restored if line.startswith(" ") and "context lines suppressed" not in line]
    assert kept and all(line in text.splitlines() for line in kept)
