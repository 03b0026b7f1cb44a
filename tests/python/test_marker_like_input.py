"""Input text that looks like a restore's marker comes back as it went in,
and compress never writes a result its own decompress refuses."""
import json
from pathlib import Path

import pytest

import zantibrel
from colour_twins import shown

FIXTURES = Path(__file__).resolve().parents[1] / "fixtures"
DICT = {"paths": {}, "packages": {}, "macros": {}, "files": {}, "directories": {}, "flags": {}, "custom": {},
        "aliases": {}}
METADATA = [0, 0, 0, 0, 0, 0.0, 0.0, 0, 0, None, None]

MARKER_LIKE = [
    "echo $PL\n",
    "$PL\n",
    "$PL echo hi\n",
    "($PL) and $FL at /srv/app\n",
    "cost $S|3 here\n",
    "x // [FUZZY_DUP] base=$P1, patch=0:x->y\n",
    "$PY|EX|ValueError|bad\n",
    "$PY|FL|/srv/app/main.py|12|main\n",
    "$JST|com.example.Main|run|Main.java|3\n",
    "$JCB|java.io.IOException|x\n",
    "$JEX|java.lang.Error|boom\n",
    "$ND|FL|/srv/app/index.js|3|4\n",
    "$XC|E|/srv/app/main.swift|1|2|broken\n",
    "$SYS|host|app|message\n",
    "$DB|a|b\n",
    "$W|A|1.2.3.4|-|x\n",
    '$JSON|{"a":1}\n',
    "$YAML|\nkey: value\n",
    "$S|18446744073709551616\n",
    "$S|99999999999\n",
]


def round_trip(text):
    return zantibrel.decompress(zantibrel.compress(text))


@pytest.mark.parametrize("text", MARKER_LIKE)
def test_marker_like_input_comes_back_as_it_went_in(text):
    assert round_trip(text) == text


@pytest.mark.parametrize("text", MARKER_LIKE)
def test_marker_like_line_among_plain_lines_comes_back(text):
    lines = "first plain line\n" + text + "last plain line\n"
    assert round_trip(lines) == lines


@pytest.mark.parametrize("text", MARKER_LIKE)
def test_marker_like_input_parted_by_a_colour_code_comes_back_as_a_terminal_shows_it(text):
    # Every plugin reads a line as a terminal shows it, where the colour code
    # parting a marker is gone: the marker is the input's own there too.
    coloured = text[:2] + "\x1b[0m" + text[2:]
    assert shown(round_trip(coloured)) == text


def test_marker_like_lines_beside_the_output_the_plugins_compact():
    text = (FIXTURES / "marker_like" / "mixed_with_tool_output.txt").read_text()
    restored = round_trip(text).splitlines()
    for line in text.splitlines():
        if line.startswith("$") or "$PL" in line or "$S|" in line or "[FUZZY_DUP]" in line:
            assert line in restored


def test_every_fixture_restores_without_refusal():
    for path in sorted(p for p in FIXTURES.rglob("*") if p.is_file()):
        text = path.read_text(encoding="utf-8", errors="replace")
        assert isinstance(round_trip(text), str), path


def test_only_results_of_marker_like_input_list_their_restores():
    plain = json.loads(zantibrel.compress("plain words\n"))
    assert "restores" not in plain["metadata"]
    listed = json.loads(zantibrel.compress("cost $S|3 here\n"))["metadata"]["restores"]
    assert "smart_code" not in listed
    assert "json" in listed and "pipeline_markers" in listed
    assert "pipeline_markers" not in json.loads(zantibrel.compress("echo $PL\n"))["metadata"]["restores"]


def result(text, metadata, macros=None):
    dictionary = dict(DICT, macros=macros or {})
    return json.dumps({"tokens": [{"Text": text}], "dictionary": dictionary, "metadata": metadata})


@pytest.mark.parametrize(
    "text, restored",
    [
        ("$PL echo hi\n", "[Pipeline] echo hi\n"),
        ("cost $S|3 here\n", "cost     here\n"),
        ('$JSON|{"a":1}\n', '{"a":1}\n'),
    ],
)
def test_results_without_the_list_restore_as_before(text, restored):
    assert zantibrel.decompress(result(text, METADATA)) == restored
    with_names = dict(zip(["original_size", "compressed_size", "original_tokens", "compressed_tokens",
                           "token_savings", "compression_ratio", "token_ratio", "slice_count",
                           "processing_time_ms", "order_info", "base_timestamp"], METADATA))
    assert zantibrel.decompress(result(text, with_names)) == restored


def test_a_listed_result_runs_only_the_restores_it_names():
    metadata = METADATA + [["json"]]
    assert zantibrel.decompress(result("$PL $S|3 x\n", metadata)) == "$PL $S|3 x\n"
    assert zantibrel.decompress(result('$JSON|{"a":1}\n', metadata)) == '{"a":1}\n'
    assert zantibrel.decompress(result("$PL x\n", METADATA + [["pipeline_markers"]])) == "[Pipeline] x\n"
    near_duplicate = "$PL // [FUZZY_DUP] base=$M4, patch=1:a->b"
    macros = {"$M4": "one a three"}
    assert zantibrel.decompress(result(near_duplicate, METADATA + [["near_duplicates"]], macros)) == "one b three\n"
    # No restore runs; the lines still end as those of every result do.
    assert zantibrel.decompress(result(near_duplicate, METADATA + [[]], macros)) == near_duplicate + "\n"
