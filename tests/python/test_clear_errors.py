"""Errors that say what was wrong without repeating the whole bad input, and
that name what was wrong."""
import json

import pytest

import zantibrel

EMPTY_RESULT = json.loads(zantibrel.compress(""))
QUOTED_AT_MOST = 200


def with_tokens(tokens_json):
    return json.dumps(dict(EMPTY_RESULT, tokens=[])).replace('"tokens": []', '"tokens": [' + tokens_json + "]")


def decompress_error(result_json):
    with pytest.raises(ValueError) as raised:
        zantibrel.decompress(result_json)
    return str(raised.value)


@pytest.mark.parametrize("tokens_json, quoted", [
    ('{"' + "X" * 5_000_000 + '":"a"}', "unknown variant `" + "X" * QUOTED_AT_MOST + "...`"),
    ('{"Repeat":{"token":{"Text":"a"},"count":"' + "y" * 1_000_000 + '"}}',
     'invalid type: string "' + "y" * QUOTED_AT_MOST + '...", expected u64'),
    ('{"Repeat":{"token":{"Text":"a"},"count":-' + "9" * 1_000_000 + "}}",
     "invalid value: integer `-" + "9" * (QUOTED_AT_MOST - 1) + "...`, expected u64"),
], ids=["token tag", "string for a count", "long negative count"])
def test_a_message_quotes_at_most_a_few_hundred_bytes_of_the_input(tokens_json, quoted):
    message = decompress_error(with_tokens(tokens_json))
    assert len(message) < 1000, len(message)
    assert quoted in message, message[:400]


@pytest.mark.parametrize("count, found", [
    ("1" + "0" * 400, "invalid value: integer `1" + "0" * (QUOTED_AT_MOST - 1) + "...`, expected u64"),
    (str(2**64), f"invalid value: integer `{2**64}`, expected u64"),
    ("1e400", "invalid type: floating point `1e400`, expected u64"),
    ("1.5", "invalid type: floating point `1.5`, expected u64"),
])
def test_a_count_out_of_range_is_named_as_written(count, found):
    message = decompress_error(with_tokens('{"Repeat":{"token":{"Text":"a"},"count":' + count + "}}"))
    assert found in message, message
    assert "inf" not in message


@pytest.mark.parametrize("escape, problem", [
    ("\\ud800", "unexpected end of hex escape"),
    ("\\ud800x", "lone leading surrogate in hex escape"),
    ("\\ud800\\n", "lone leading surrogate in hex escape"),
    ("\\ud800\\u0041", "lone leading surrogate in hex escape"),
    ("\\udc00", "lone trailing surrogate in hex escape"),
    ("abc\\udfff", "lone trailing surrogate in hex escape"),
])
def test_a_lone_surrogate_is_named_by_its_place(escape, problem):
    assert problem in decompress_error(with_tokens('{"Text":"' + escape + '"}'))


def test_the_output_too_large_refusal_names_the_expansion_that_grew():
    result = dict(EMPTY_RESULT, tokens=[{"Text": "$P1 " * 2_000_000}])
    result["dictionary"] = dict(EMPTY_RESULT["dictionary"], paths={"$P1": "x" * 1000})
    with pytest.raises(RuntimeError) as raised:
        zantibrel.decompress(json.dumps(result))
    message = str(raised.value)
    assert message.startswith("Decompression error: E_REHYDRATION_OUTPUT_TOO_LARGE:the placeholder expansion "), message
