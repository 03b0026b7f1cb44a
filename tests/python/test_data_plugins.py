"""JSON, YAML and other data formats through the module."""
import json

import zantibrel


def tokens_of(text):
    return json.loads(zantibrel.compress(text))["tokens"]


def test_pretty_json_becomes_one_sorted_block_and_comes_back_compact():
    text = '{\n  "b": 1,\n  "a": 2\n}\n'
    assert tokens_of(text) == [{"Text": '$JSON|{"a":2,"b":1}\n'}]
    assert zantibrel.decompress(zantibrel.compress(text)) == '{"a":2,"b":1}\n'


def test_compact_json_and_object_streams_come_back_whole():
    assert tokens_of('{"a":2}') == [{"Text": '{"a":2}'}]
    # The restore ends every line, the last one included, with a line feed.
    for text in ('{"a":2}\n', '{"a":1}\n{"a":2}\n{"a":3}\n'):
        assert zantibrel.decompress(zantibrel.compress(text)) == text


def test_noise_becomes_short_notes():
    assert tokens_of("x.y\x00z") == [{"Text": "[BINARY_DATA: Size=5B, MD5=52eac4b1]"}]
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
    expected = "# Title\nSee [docs](https://x.io/a) and ![logo](https://x.io/l.png)\n- item\n"
    assert zantibrel.decompress(zantibrel.compress(text)) == expected
