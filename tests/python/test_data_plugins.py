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
    for text in ('{"a":2}', '{"a":1}\n{"a":2}\n{"a":3}\n'):
        assert zantibrel.decompress(zantibrel.compress(text)) == text
