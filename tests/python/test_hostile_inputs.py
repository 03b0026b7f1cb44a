"""Hostile input through the module: every call succeeds or raises its
documented exception, within bounded memory, and the process lives on."""
import json
import subprocess
import sys
import textwrap
import threading
from pathlib import Path

import pytest

import zantibrel

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "bench"))
from generate_corpus import generate  # noqa: E402

MIB = 1 << 20
U64_MAX = 2**64 - 1
DICT = {"paths": {}, "packages": {}, "macros": {}, "files": {}, "directories": {}, "flags": {}, "custom": {},
        "aliases": {}}
METADATA = (
    '{"original_size":0,"compressed_size":0,"original_tokens":0,"compressed_tokens":0,'
    '"token_savings":0,"compression_ratio":0.0,"token_ratio":0.0,"slice_count":0,'
    '"processing_time_ms":0}'
)
DECOMPRESSION_ERROR = "^Decompression error: E_REHYDRATION_OUTPUT_TOO_LARGE:"


def output(tokens="", paths=None, metadata_extra=""):
    dictionary = dict(DICT, paths=paths or {})
    return ('{"tokens":[' + tokens + '],"dictionary":' + json.dumps(dictionary)
            + ',"metadata":' + METADATA[:-1] + metadata_extra + "}}")


def without_time(result_json):
    result = json.loads(result_json)
    result["metadata"]["processing_time_ms"] = 0
    return result


def peak_memory_of(body):
    """Runs `body` in a fresh interpreter, where a crash or a failed assert
    fails the test, and returns the peak resident bytes of that process: its
    VmHWM, which unlike ru_maxrss does not carry the parent's peak across exec."""
    script = "import zantibrel\n" + textwrap.dedent(body) + textwrap.dedent("""
        for line in open("/proc/self/status"):
            if line.startswith("VmHWM:"):
                print(int(line.split()[1]) * 1024)
        """)
    # The timeout only keeps a hang from stalling the suite.
    done = subprocess.run([sys.executable, "-"], input=script, capture_output=True, text=True, timeout=900)
    assert done.returncode == 0, done.stderr
    return int(done.stdout.split()[-1])


def nested(depth, opening, closing, inner=""):
    return opening * depth + inner + closing * depth


@pytest.mark.slow
def test_hundred_megabyte_single_line_round_trips_in_linear_memory():
    size = 100 * MIB
    peak = peak_memory_of(f"""
        word = "lorem ipsum dolor "
        text = (word * ({size} // len(word) + 1))[:{size}].rstrip()
        result = zantibrel.compress(text)
        assert '"original_size":' + str(len(text)) + ',' in result
        assert zantibrel.decompress(result) == text + "\\n"
    """)
    # The input, its result and its restored text are alive at once; a
    # per-character record or a quadratic copy would pass this bound.
    assert peak < 12 * size


@pytest.mark.parametrize(
    "text, slice_count",
    [
        pytest.param("\n" * 10**6, 10**6, id="million empty lines"),
        pytest.param("".join(chr(97 + i % 26) + "\n" for i in range(10**6)), None, id="million one-char lines"),
    ],
)
def test_a_million_short_lines_keep_every_line(text, slice_count):
    result = zantibrel.compress(text)
    metadata = json.loads(result)["metadata"]
    assert metadata["original_size"] == len(text)
    if slice_count is not None:
        assert metadata["slice_count"] == slice_count
    # Blank lines between paragraphs are not kept; every other line is.
    assert zantibrel.decompress(result).split() == text.split()


@pytest.mark.parametrize(
    "call",
    [
        pytest.param(lambda: zantibrel.compress("\ud800 at the start"), id="high surrogate first"),
        pytest.param(lambda: zantibrel.compress("at the end \udfff"), id="low surrogate last"),
        pytest.param(lambda: zantibrel.compress("line\n" * (MIB // 2) + "\ud83d" + "line\n" * 10),
                     id="surrogate deep in a large input"),
        pytest.param(lambda: zantibrel.decompress(output('{"Text":"x"}')[:-1] + '\udc00}'), id="decompress"),
    ],
)
def test_lone_surrogate_raises_the_interpreters_encoding_error_only(call):
    with pytest.raises(UnicodeEncodeError) as error:
        call()
    assert type(error.value) is UnicodeEncodeError
    assert error.value.reason == "surrogates not allowed"
    assert zantibrel.decompress(zantibrel.compress("still working\n")) == "still working\n"


DEPTH = 10**5


@pytest.mark.parametrize(
    "json_text, restored",
    [
        pytest.param('{"x":' + nested(DEPTH, "[", "]") + "," + output('{"Text":"deep"}')[1:], "deep",
                     id="arrays in an unknown top-level key"),
        pytest.param('{"x":' + nested(DEPTH, '{"a":', "}", "1") + "," + output('{"Text":"deep"}')[1:], "deep",
                     id="objects in an unknown top-level key"),
        pytest.param(output('{"Text":"deep"}', metadata_extra=',"x":' + nested(DEPTH, "[", "]")), "deep",
                     id="arrays in an unknown metadata key"),
    ],
)
def test_deep_nesting_in_unknown_keys_is_skipped(json_text, restored):
    assert zantibrel.decompress(json_text) == restored + "\n"


@pytest.mark.parametrize(
    "json_text, message",
    [
        pytest.param(output(nested(DEPTH, "[", "]")), "expected value", id="arrays as a token"),
        pytest.param(output('{"Text":' + nested(DEPTH, "[", "]") + "}"), "invalid type: sequence",
                     id="arrays as a text"),
        pytest.param(output(nested(DEPTH, '{"Repeat":{"token":', ',"count":1}}', '{"Text":"x"}')),
                     "recursion limit exceeded", id="repeats nested as deep"),
        pytest.param('{"x":' + "[" * DEPTH, "EOF while parsing", id="unclosed arrays"),
    ],
)
def test_deep_nesting_where_a_record_belongs_is_refused(json_text, message):
    with pytest.raises(ValueError, match="^Deserialize error: " + message):
        zantibrel.decompress(json_text)


def repeat(token, count):
    return '{"Repeat":{"token":' + token + ',"count":' + str(count) + "}}"


@pytest.mark.parametrize(
    "json_text, restored",
    [
        pytest.param(output(repeat('{"Text":""}', U64_MAX)), "", id="empty text"),
        pytest.param(output(repeat(repeat('{"Marker":{"kind":"LogLine","value":""}}', U64_MAX), U64_MAX)), "",
                     id="empty nested repeat"),
        pytest.param(output(repeat('{"DictRef":"$P1"}', U64_MAX), paths={"$P1": ""}), "",
                     id="empty dictionary value"),
        pytest.param(output(repeat('{"Text":"x"}', U64_MAX)), RuntimeError, id="text"),
        pytest.param(output(repeat('{"DictRef":"$P9"}', U64_MAX)), RuntimeError, id="unknown placeholder"),
        pytest.param(output(repeat('{"Diff":{"base":"$P1","patch":"0:a->b"}}', U64_MAX), paths={"$P1": "a"}),
                     RuntimeError, id="diff"),
        pytest.param(output(repeat('{"Text":"x"}', U64_MAX + 1)), ValueError, id="count past 64 bits"),
    ],
)
def test_huge_repeat_counts(json_text, restored):
    if restored is RuntimeError:
        with pytest.raises(RuntimeError, match=DECOMPRESSION_ERROR):
            zantibrel.decompress(json_text)
    elif restored is ValueError:
        with pytest.raises(ValueError, match="^Deserialize error: invalid value: integer `18446744073709551616`"):
            zantibrel.decompress(json_text)
    else:
        assert zantibrel.decompress(json_text) == restored


@pytest.mark.slow
@pytest.mark.parametrize("token", ['{"DictRef":"$P1"}', '{"Text":"$P1 $PL x"}', '{"Text":"y // [FUZZY_DUP] base=$P1"}'],
                         ids=["reference", "pipeline marker", "near duplicate"])
@pytest.mark.parametrize("value", ["$P1$P1", "$P1" * 30, "$P1" * 1000, "a$P1" * 100000],
                         ids=["twice itself", "30 times itself", "1000 times itself", "long value"])
def test_self_referencing_dictionary_values_stay_within_the_restore_bound(value, token):
    # A value that names itself has no end: it is refused before anything
    # is built.
    peak = peak_memory_of(f"""
        json_text = {output(token, paths={"$P1": value})!r}
        try:
            zantibrel.decompress(json_text)
            assert False, "restored"
        except RuntimeError as error:
            assert str(error).startswith("Decompression error: E_REHYDRATION_DICT_RESOLUTION_FAILED:"), error
    """)
    assert peak < 64 * MIB


# A line of openers, each followed by a quote: a JSON key search that read
# its line back from every opener took time growing with the square of the
# line (90 s for the first). Each comes back as it went in.
@pytest.mark.parametrize(
    "text",
    [
        pytest.param('{"' * 500_000, id="opening quotes"),
        pytest.param("x " + '{"a":' * 200_000, id="keys after a word"),
        pytest.param(('[ "' * 100_000 + "\n") * 4, id="array openers on a few lines"),
    ],
)
def test_lines_of_repeated_openers_round_trip(text):
    assert zantibrel.decompress(zantibrel.compress(text)) == text + "\n" * (not text.endswith("\n"))


def comparable(text, packed):
    """What must not depend on other threads. On the sequential road, the
    whole result; on the parallel road, which chunk meets a repeated line
    first depends on timing, so the tokens may differ, but every restored
    line keeps its words and its place."""
    restored = zantibrel.decompress(packed)
    if len(text.encode()) < MIB:
        return without_time(packed), restored
    return [line.split() for line in restored.splitlines()]


def runs_on_threads_at_once(inputs, run, rounds=3):
    """Runs `run` over each input `rounds` times, each input on a thread of
    its own, all threads let go at once; gives each input's results."""
    results = [[] for _ in inputs]
    start = threading.Barrier(len(inputs))

    def work(index):
        start.wait()
        for _ in range(rounds):
            results[index].append(run(inputs[index]))

    threads = [threading.Thread(target=work, args=(i,)) for i in range(len(inputs))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return results


@pytest.mark.slow
def test_eight_threads_at_once_get_what_one_thread_gets():
    # Different inputs, one of them large enough for the parallel road.
    inputs = [generate(size, seed) for seed, size in enumerate([20_000, 60_000, 120_000, 250_000,
                                                                 400_000, 700_000, 30_000, 3 * MIB // 2])]
    expected = [comparable(text, zantibrel.compress(text)) for text in inputs]
    results = runs_on_threads_at_once(inputs, lambda text: comparable(text, zantibrel.compress(text)))
    for index, runs in enumerate(results):
        assert runs == [expected[index]] * 3, f"input {index}"
