"""A tool's block ends where its own structure ends: the next command's output after it, straight
on or after its command line, comes back readable and in the order it stood, after the block."""
import sys
from pathlib import Path

import pytest

import zantibrel

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bench"))
from follower_sweep import FOLLOWERS, joined, kept_in_order, lines_of  # noqa: E402

# A diff whose last hunk is used up by its counts (seven old and seven new lines): what follows is
# the next text. Its unchanged lines are long enough for the fold to pay.
DIFF = (
    "diff --git a/app/calc.py b/app/calc.py\n"
    "index 1111111..2222222 100644\n"
    "--- a/app/calc.py\n"
    "+++ b/app/calc.py\n"
    "@@ -10,7 +10,7 @@ class Calculator:\n"
    "     def __init__(self, items):\n"
    "         self.items = items\n"
    "         self.count = len(items)\n"
    " \n"
    "     def compute(self):\n"
    "-        return sum(self.items) / self.count\n"
    "+        return sum(i.price for i in self.items) / self.count\n"
    " \n")
DIFF_LAST_LINE = "+        return sum(i.price for i in self.items) / self.count"

# name: (the block, the line the block's own part ends with, the follower: another tool's output
# with the command that printed it, as the follower sweep puts it after every real sample)
CASES = {
    "diff then traceback": (DIFF, DIFF_LAST_LINE, FOLLOWERS["python traceback"]),
    "diff then javac": (DIFF, DIFF_LAST_LINE, FOLLOWERS["javac symbol"]),
    "diff then JSON body": (DIFF, DIFF_LAST_LINE, FOLLOWERS["json error body"]),
}
JOINS = ("straight", "prompt")


@pytest.mark.parametrize("join", JOINS)
@pytest.mark.parametrize("name", CASES)
def test_the_next_commands_output_comes_back_after_the_block_in_its_order(name, join):
    block, block_end, (command, follower) = CASES[name]
    text = joined(block, join, command, follower)
    restored = lines_of(zantibrel.decompress(zantibrel.compress(text)))
    wanted = lines_of(text[len(block):])
    after = restored[restored.index(block_end) + 1:]
    # Every line of the follower (its command line too) comes back after the block, in its order
    # (as written, or a JSON body written again in one line), and none is counted as the block's.
    assert len(kept_in_order(wanted, after)) == len(wanted), "\n".join(restored)
    assert not any("suppressed" in line for line in after), "\n".join(restored)
