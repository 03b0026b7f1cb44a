"""A tool's block ends where its own structure ends: the next command's output after it, straight
on or after its command line, comes back readable and in the order it stood, after the block."""
import pytest

import zantibrel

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

TRACEBACK = (
    "Traceback (most recent call last):\n"
    '  File "/app/run.py", line 12, in <module>\n'
    "    main()\n"
    '  File "/app/run.py", line 8, in main\n'
    "    total = compute(items)\n"
    '  File "/app/calc.py", line 3, in compute\n'
    "    return sum(i.price for i in items) / len(items)\n"
    "ZeroDivisionError: division by zero\n")

JAVAC = (
    "src/shop/Cart.java:14: error: cannot find symbol\n"
    "        return total + item.totl();\n"
    "                           ^\n"
    "  symbol:   method totl()\n"
    "  location: variable item of type Item\n"
    "1 error\n")

JSON_BODY = (
    "{\n"
    '  "error": {\n'
    '    "code": 503,\n'
    '    "message": "upstream connect error or disconnect/reset before headers",\n'
    '    "status": "UNAVAILABLE"\n'
    "  }\n"
    "}\n")

# name: (the block, the line the block's own part ends with, the follower's command, the follower)
CASES = {
    "diff then traceback": (DIFF, DIFF_LAST_LINE, "python run.py", TRACEBACK),
    "diff then javac": (DIFF, DIFF_LAST_LINE, "javac -d out src/shop/Cart.java", JAVAC),
    "diff then JSON body": (DIFF, DIFF_LAST_LINE, "curl -s http://localhost:8080/api/orders", JSON_BODY),
}
JOINS = {"straight on": "", "after a prompt": "$ {}\n"}


def holds(restored_line, line):
    """A line comes back as written, or inside a longer line that holds it (a JSON body written
    again in one line), blanks aside."""
    squeezed = "".join(line.split())
    return restored_line == line or (len(squeezed) >= 8 and squeezed in "".join(restored_line.split()))


def positions_in_order(wanted, lines, start):
    """Where each wanted line stands in `lines`, in order from `start` (several may share a line that
    holds them); None for the first one missing."""
    found, at = [], start
    for line in wanted:
        while at < len(lines) and not holds(lines[at], line):
            at += 1
        if at == len(lines):
            return None
        found.append(at)
    return found


@pytest.mark.parametrize("join", JOINS)
@pytest.mark.parametrize("name", CASES)
def test_the_next_commands_output_comes_back_after_the_block_in_its_order(name, join):
    block, block_end, command, follower = CASES[name]
    prompt = JOINS[join].format(command)
    restored = zantibrel.decompress(zantibrel.compress(block + prompt + follower)).splitlines()
    wanted = [line for line in (prompt + follower).splitlines() if line.strip()]
    end = restored.index(block_end)
    assert positions_in_order(wanted, restored, end + 1) is not None, "\n".join(restored)
    # Nothing of the follower is counted as the block's.
    assert not any("suppressed" in line for line in restored[end + 1:]), "\n".join(restored)
