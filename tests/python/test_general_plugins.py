"""The general plugins through the module: generic clean-up and path placeholders."""
import json

import zantibrel


def test_error_line_path_becomes_a_placeholder_and_comes_back():
    # Without "error:", which would hand the line to the gcc_log plugin.
    text = "ERROR cannot open /home/user/project/src/main.c:12 for reading"
    result = json.loads(zantibrel.compress(text))
    compacted = result["tokens"][0]["Text"]
    assert "/home/user/project" not in compacted
    assert "$P" in compacted
    assert "/home/user/project/src" in result["dictionary"]["paths"].values()
    assert zantibrel.decompress(json.dumps(result)) == text + "\n"


def test_long_plain_text_is_tidied():
    # Paragraphs long enough to be asked of the plugins without a keyword.
    paragraph = "".join(f"plain line {i} with trailing blanks   \n\tindented \x1b[31mred\x1b[0m\n" for i in range(40))
    block = paragraph + "\n\n\n\n" + paragraph
    assert len(paragraph) >= 1000
    tidied = json.loads(zantibrel.compress(block))["tokens"][0]["Text"]
    lines = tidied.split("\n")
    assert "\x1b" not in tidied
    assert all(line == line.rstrip(" \t") for line in lines)
    assert "\n\n\n" not in tidied
    assert lines[:2] == ["plain line 0 with trailing blanks", "\tindented red"]
