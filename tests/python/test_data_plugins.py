"""JSON, YAML and other data formats through the module."""
import json

import zantibrel


def tokens_of(text):
    return json.loads(zantibrel.compress(text))["tokens"]


def test_pretty_json_becomes_one_block_in_document_order_and_comes_back_compact():
    text = '{\n  "b": 1,\n  "a": 2\n}\n'
    assert tokens_of(text) == [{"Text": '$JSON|{"b":1,"a":2}\n'}]
    assert zantibrel.decompress(zantibrel.compress(text)) == '{"b":1,"a":2}\n'


def test_compact_json_and_object_streams_come_back_whole():
    assert tokens_of('{"a":2}') == [{"Text": '{"a":2}'}]
    # Every restored line ends with a line feed.
    assert zantibrel.decompress(zantibrel.compress('{"a":2}')) == '{"a":2}\n'
    stream = '{"a":1}\n{"a":2}\n{"a":3}\n'
    assert zantibrel.decompress(zantibrel.compress(stream)) == stream


def restored_from(tokens, paths=None):
    """decompress of a result holding the given text tokens and paths."""
    result = json.loads(zantibrel.compress("x"))
    result["tokens"] = [{"Text": text} for text in tokens]
    result["dictionary"]["paths"] = paths or {}
    return zantibrel.decompress(json.dumps(result))


def test_code_identifiers_become_package_tokens_and_come_back():
    # A short slice reaches the plugins only when it holds a dispatch keyword
    # (here "."); without one it is passed through as it stands.
    text = "const veryLongIdentifier = computeSomething(x.y);\n"
    assert tokens_of(text) == [{"Text": "const $PK1 = $PK2(x.y);\n"}]
    assert zantibrel.decompress(zantibrel.compress(text)) == text
    keywordless = "const veryLongIdentifier = computeSomething(x);\n"
    assert tokens_of(keywordless) == [{"Text": keywordless[:-1]}]


def test_code_restore_expands_blank_runs_on_every_line_of_every_restore():
    restored = restored_from(["see $P1/main.c and $P9\n", "a$S|4b\r\nc"], {"$P1": "/home/user/project/src"})
    assert restored == "see /home/user/project/src/main.c and $P9\na    b\nc\n"


def test_noise_becomes_short_notes():
    assert tokens_of("x.y\x00z") == [{"Text": "x.y[BINARY_DATA: Size=1B, MD5=93b885ad]z\n"}]
    assert tokens_of("\x1b[32mBuild ok\x1b[0m: 3 targets\n") == [{"Text": "Build ok: 3 targets"}]
    checks = "".join(f"Checking {name}.txt\n" for name in "abcdef")
    assert tokens_of(checks) == [{"Text": "Checking a.txt (and 5 similar lines suppressed)\n"}]


def test_sql_values_become_question_marks_and_prose_stays():
    text = "SELECT id, name FROM users WHERE id IN (1, 2, 3) AND name LIKE 'bob%'"
    assert zantibrel.decompress(zantibrel.compress(text)) == (
        "SELECT id, name FROM users WHERE id IN (?, ?, ?) AND name LIKE '?'\n")
    prose = "Failed to connect to the database in 30 seconds; all 3 retries used from host db1."
    assert zantibrel.decompress(zantibrel.compress(prose)) == prose + "\n"


def test_markdown_loses_its_comments():
    text = "# Title\nSee [docs](https://x.io/a) and ![logo](https://x.io/l.png)\n- item<!-- todo -->\n"
    expected = "# Title\nSee [docs](https://x.io/a) and ![logo](https://x.io/l.png)\n- item"
    assert tokens_of(text) == [{"Text": expected}]
    assert zantibrel.decompress(zantibrel.compress(text)) == expected + "\n"
