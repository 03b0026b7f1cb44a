"""decompress reads its JSON strictly and says where and why it stopped."""
import pytest

import zantibrel

DICT = (
    '{"paths":{},"packages":{},"macros":{},"files":{},"directories":{},'
    '"flags":{},"custom":{},"aliases":{}}'
)
METADATA = (
    '{"original_size":0,"compressed_size":0,"original_tokens":0,"compressed_tokens":0,'
    '"token_savings":0,"compression_ratio":0.0,"token_ratio":0.0,"slice_count":0,'
    '"processing_time_ms":0}'
)


def output(tokens="", metadata=METADATA):
    return '{"tokens":[' + tokens + '],"dictionary":' + DICT + ',"metadata":' + metadata + "}"


def nested_repeats(depth, count=1):
    token = '{"Text":"x"}'
    for _ in range(depth):
        token = '{"Repeat":{"token":' + token + ',"count":' + str(count) + "}}"
    return output(token)


@pytest.mark.parametrize(
    "json_text, message",
    [
        ("", "EOF while parsing a value at line 1 column 0"),
        ("{}", "missing field `tokens`"),
        ("[1]", "invalid type: integer `1`, expected a sequence"),
        ("[[]," + DICT + "]", "invalid length 2, expected struct CompressionOutput with 3 elements"),
        (
            output('{"Nope":"x"}'),
            "unknown variant `Nope`, expected one of `Text`, `DictRef`, `Repeat`, `Marker`, `Diff`",
        ),
        (output('{"Text":"a","DictRef":"b"}'), "expected value"),
        (output(metadata=METADATA.replace('"slice_count":0,', "")), "missing field `slice_count`"),
        ('{"tokens":[],"tokens":[]}', "duplicate field `tokens`"),
        (output() + " x", "trailing characters"),
        (
            output(metadata=METADATA.replace('"processing_time_ms":0', '"processing_time_ms":-5')),
            "number out of range",
        ),
        (nested_repeats(63), "recursion limit exceeded"),
    ],
)
def test_unreadable_output_raises_value_error(json_text, message):
    with pytest.raises(ValueError) as error:
        zantibrel.decompress(json_text)
    text = str(error.value)
    assert text.startswith("Deserialize error: " + message)
    assert " at line " in text


@pytest.mark.parametrize(
    "json_text, restored",
    [
        (nested_repeats(62), "x\n"),
        (nested_repeats(3, count=2), "x" * 8 + "\n"),
        (
            '{"version":{"a":[1,2,{"b":null}]},"version":1,' + output('{"Text":"kept"}')[1:],
            "kept\n",
        ),
        (output('{"Text":"ws"}') + " \n\t\r", "ws\n"),
        ('{"x":' + "[" * 100000 + "]" * 100000 + "," + output('{"Text":"deep"}')[1:], "deep\n"),
    ],
)
def test_accepted_forms(json_text, restored):
    assert zantibrel.decompress(json_text) == restored


def test_restoring_more_than_a_gibibyte_fails_cleanly():
    # Reads fine, but 2**62 copies would exhaust memory.
    with pytest.raises(RuntimeError, match="^Decompression error: "):
        zantibrel.decompress(nested_repeats(62, count=2))


@pytest.mark.parametrize(
    "json_text",
    [
        pytest.param(output('{"Repeat":{"token":{"Text":"' + "x" * 100 + '"},"count":' + str(10**15) + "}}"),
                     id="a hundred bytes 10^15 times"),
        pytest.param(nested_repeats(40, count=10), id="forty nested repeats of ten"),
    ],
)
def test_oversized_restores_fail_before_allocating(json_text):
    with pytest.raises(RuntimeError, match="^Decompression error: "):
        zantibrel.decompress(json_text)


def with_dictionary(tokens, paths="{}", macros="{}"):
    dictionary = DICT.replace('"paths":{}', '"paths":' + paths).replace('"macros":{}', '"macros":' + macros)
    return '{"tokens":[' + tokens + '],"dictionary":' + dictionary + ',"metadata":' + METADATA + "}"


@pytest.mark.parametrize(
    "tokens, restored",
    [
        ('{"Text":"plain"}', "plain\n"),
        ('{"DictRef":"$M1"}', "a repeated line\n"),
        ('{"Repeat":{"token":{"Text":"ab"},"count":3}}', "ababab\n"),
        ('{"Repeat":{"token":{"Text":"ab"},"count":0}}', ""),
        ('{"Repeat":{"token":{"Repeat":{"token":{"Text":"x"},"count":2}},"count":3}}', "xxxxxx\n"),
        ('{"Marker":{"kind":"LogLine","value":"marked"}}', "marked\n"),
        ('{"Marker":{"kind":{"CodeBlock":null},"value":"code"}}', "code\n"),
        ('{"Diff":{"base":"$M4","patch":"1:a->b"}}', "one b three\n"),
        ('{"Text":"$PL echo hi"}', "[Pipeline] echo hi\n"),
        ('{"Text":"echo $PLATFORM"}', "echo $PLATFORM\n"),
        ('{"Text":"// [FUZZY_DUP] base=$M4, patch=1:a->b"}', "one b three\n"),
    ],
)
def test_every_token_kind_is_restored(tokens, restored):
    macros = '{"$M1":"a repeated line\\n","$M4":"one a three"}'
    assert zantibrel.decompress(with_dictionary(tokens, macros=macros)) == restored
