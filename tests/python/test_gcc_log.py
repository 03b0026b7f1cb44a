"""C and C++ build logs through the module: tool lines, folding, summary and the path legend."""
import json
import re
from pathlib import Path

import pytest
import zantibrel
from colour_twins import shown
from tool_runs import PLACES, RUNNER_STAMP, placed

WARNING = "a.c:3:5: warning: unused variable 'x' [-Wunused-variable]"


def compress(text):
    return json.loads(zantibrel.compress(text))


def test_repeated_warning_is_folded_after_three_showings():
    text = "\n".join([WARNING] * 10)
    assert len(text) == 579
    result = compress(text)
    shown = "$GCC a.c:3:5 warning unused variable 'x' [-Wunused-variable]\n"
    fold = (
        "[WARNING] Same warning [-Wunused-variable] unused variable 'x' repeated 10 times "
        "(first 3 shown, 7 suppressed)\n"
    )
    assert result["tokens"] == [{"Text": shown * 3 + fold + "[SUMMARY] 10 warnings in this block\n"}]
    # The warning's flag is written out where it stands: no token names an entry of it.
    assert result["dictionary"]["macros"] == {}


def test_legend_names_the_dictionarys_placeholders_and_restores_the_paths():
    lines = ["gcc -c -I/opt/vendor/include main.c"]
    lines += [f"CC /home/user/project/src/core/{x}.o" for x in "abcde"]
    lines.append("main.c:3:5: warning: unused variable 'x' [-Wunused-variable]")
    result = compress("\n".join(lines))
    expected = "gcc -c -I/opt/vendor/include main.c\n"
    expected += "".join(f"CC $P2/{x}.o\n" for x in "abcde")
    expected += "$GCC main.c:3:5 warning unused variable 'x' [-Wunused-variable]\n[SUMMARY] 1 warnings in this block\n"
    expected += "paths: $P2=/home/user/project/src/core\n"
    assert result["tokens"] == [{"Text": expected}]
    # "/opt/vendor" stays written out in the command: no token names its entry.
    assert result["dictionary"]["paths"] == {"$P2": "/home/user/project/src/core"}
    restored = zantibrel.decompress(json.dumps(result)).split("\n")
    assert [f"CC /home/user/project/src/core/{x}.o" for x in "abcde"] == restored[1:6]


def test_make_log_keeps_every_error_and_its_paths():
    lines = []
    for module in range(30):
        directory = f"/home/user/project/src/module_{module % 7}"
        lines.append(f"make[2]: Entering directory '{directory}'")
        lines.append(f"gcc -c -I{directory}/include -o {directory}/obj/f{module}.o {directory}/f{module}.c")
        if module % 5 == 0:
            lines.append(f"{directory}/f{module}.c:{module + 1}:7: error: 'v{module}' undeclared")
            lines.append(f"   {module + 1} |   return v{module};")
            lines.append("      |          ^")
        lines.append(f"make[2]: Leaving directory '{directory}'")
    text = "\n".join(lines) + "\n"
    result = compress(text)
    compacted = "".join(token["Text"] for token in result["tokens"])
    assert len(compacted) < len(text)
    assert compacted.rstrip("\n").endswith("[SUMMARY] 6 errors in this block")
    restored = zantibrel.decompress(json.dumps(result))
    for module in range(0, 30, 5):
        directory = f"/home/user/project/src/module_{module % 7}"
        assert f"{directory}/f{module}.c:{module + 1}:7 error 'v{module}' undeclared" in restored


def test_line_that_compacts_to_nothing_shorter_comes_back_as_it_is():
    text = "error: cannot open /home/user/project/src/main.c:12 for reading"
    result = compress(text)
    assert result["tokens"] == [{"Text": text}]
    assert zantibrel.decompress(json.dumps(result)) == text + "\n"


TOOL_OUTPUT = Path(__file__).resolve().parents[1] / "fixtures" / "tool_output"
GUTTER = re.compile(r"^ *(\d+ )? *\|")
# A row behind the gutter that says more than its marks: a label or a fix-it ("      |   total").
SPEAKS = re.compile(r"^ *\|.*[^\s|^~+_-]")


def frames(lines):
    """The runs of code-frame lines, each as a tuple of its lines."""
    runs, run = [], []
    for line in lines + [""]:
        if GUTTER.match(line):
            run.append(line)
        elif run:
            runs.append(tuple(run))
            run = []
    return runs


# gcc 12 over a misspelt name and a missing ';' (fix-its) and five alike -Wformat warnings (labels and
# a fix-it each), the last two of them folded. A label or fix-it stands under the source line and marks
# it speaks of, its frame whole; under a folded warning it goes with the warning.
@pytest.mark.parametrize("place", PLACES)
def test_a_fix_it_stands_under_its_source_line_or_goes_with_it(place):
    lines = (TOOL_OUTPUT / "gcc12_fixit_and_labels.txt").read_text().splitlines()
    back = [shown(line) for line in RUNNER_STAMP.sub("", zantibrel.decompress(zantibrel.compress(
        placed(lines, place, "gcc -Wall -c sum.c fmt.c")))).split("\n")]
    written = frames(lines)
    speaking = [frame for frame in frames(back) if any(SPEAKS.match(line) for line in frame)]
    assert all(frame in written for frame in speaking), "\n".join(back)
    assert [frame[0].split("|")[0].strip() for frame in speaking] == ["10", "12", "4", "5", "6"], "\n".join(back)
