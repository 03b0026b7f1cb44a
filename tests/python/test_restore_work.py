"""Restore work is bounded, not only restore output: hostile dictionaries
either restore or fail with the output-too-large error, quickly and in
bounded memory, and never leave a placeholder half-expanded."""
import json

import pytest

import zantibrel
from test_hostile_inputs import DICT, DECOMPRESSION_ERROR, METADATA, peak_memory_of


def result_json(tokens, macros):
    return ('{"tokens":[' + ",".join(tokens) + '],"dictionary":' + json.dumps(dict(DICT, macros=macros))
            + ',"metadata":' + METADATA + "}")


def diff(base, patch="0:a->b"):
    return json.dumps({"Diff": {"base": base, "patch": patch}})


# The detail of each refusal: past the work budget or past the restore bound.
WORK_REFUSAL = "would take more than 4294967296 bytes of restore work$"
BOUND_REFUSAL = "would restore more than 1073741824 bytes$"


# "$M1" stands for many "$M2"s, so each reference names a large text.
def wide(m2, copies):
    return {"$M1": "$M2" * copies, "$M2": m2}


@pytest.mark.parametrize(
    "json_text, restored",
    [
        pytest.param(result_json(['{"DictRef":"$M1"}'] * 100_000, wide("", 1_000_000)), "",
                     id="a hundred thousand references to an empty expansion"),
        pytest.param(result_json([diff("$M1")] * 8, wide(" " * 100_000, 100)), "",
                     id="diffs of a base of blanks"),
        pytest.param(result_json([diff("$M1")] * 60, wide(" " * 100_000, 1000)), WORK_REFUSAL,
                     id="diffs whose reading passes the work budget", marks=pytest.mark.slow),
        pytest.param(result_json(['{"Text":"' + "// [FUZZY_DUP] base=$M1, patch=0:a->b\\n" * 40 + '"}'],
                                 wide(" " * 100_000, 1000)), BOUND_REFUSAL,
                     id="near-duplicate lines of a large base"),
        pytest.param(result_json(['{"Text":"a $M1 b\\nc $M1 d\\n"}'], wide("y" * 600_000, 1000)), BOUND_REFUSAL,
                     id="two texts past the bound together"),
        pytest.param(result_json(['{"DictRef":"$M1"}'] * 2, wide("y" * 600_000, 1000)), BOUND_REFUSAL,
                     id="two references past the bound together", marks=pytest.mark.slow),
    ],
)
def test_hostile_dictionaries_restore_or_fail_cleanly(json_text, restored):
    if restored in (WORK_REFUSAL, BOUND_REFUSAL):
        with pytest.raises(RuntimeError, match=DECOMPRESSION_ERROR + ".*" + restored):
            zantibrel.decompress(json_text)
    else:
        assert zantibrel.decompress(json_text) == restored


def test_a_value_named_many_times_is_expanded_once_and_copied():
    macros = {"$M1": "$M2 $M2", "$M2": "$M3 $M3", "$M3": "word"}
    restored = zantibrel.decompress(result_json(['{"DictRef":"$M1"}', '{"Text":" $M1 $M2"}'], macros))
    assert restored == " ".join(["word"] * 10) + "\n"


@pytest.mark.slow
def test_a_large_diff_base_is_patched_in_bounded_memory():
    base_bytes = 100 * 1000 * 1000
    peak = peak_memory_of(f"""
        import json
        macros = {{"$M1": "$M2" * 1000, "$M2": "ab " * {base_bytes // 3000}}}
        dictionary = {json.dumps(DICT)!r}
        text = ('{{"tokens":[{{"Diff":{{"base":"$M1","patch":"0:ab->x"}}}}],"dictionary":'
                + json.dumps(dict(json.loads(dictionary), macros=macros)) + ',"metadata":' + {METADATA!r} + '}}')
        restored = zantibrel.decompress(text)
        words = 1000 * ({base_bytes} // 3000)
        # Words of three bytes, the first patched to one, and the final line feed.
        assert restored.startswith("x ab ab") and len(restored) == 3 * words - 1
    """)
    # The expanded base, the patched text and the Python string.
    assert peak < 4 * base_bytes
