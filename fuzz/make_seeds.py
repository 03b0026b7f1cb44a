"""Writes the seed corpora of the fuzz targets.

    python fuzz/make_seeds.py OUT_DIR

OUT_DIR/compress_fuzzer, OUT_DIR/parallel_road_fuzzer and OUT_DIR/plugins_fuzzer
get the small test fixtures, one short generated block of every kind of
developer-tool output and a few short texts no plugin claims;
OUT_DIR/decompress_fuzzer gets the results the installed module makes of the
fixtures and blocks (when it is importable) and a few hand-made results that
reach every token kind.
"""
import random
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "bench"))
from generate_corpus import KINDS  # noqa: E402

MAX_FIXTURE_BYTES = 64 * 1024
TEXT_TARGETS = ["compress_fuzzer", "parallel_road_fuzzer", "plugins_fuzzer"]
DICT = ('{"paths":{"$P1":"/usr/lib/x86_64-linux-gnu"},"packages":{},"macros":{"$M1":"-Wall"},"files":{},'
        '"directories":{},"flags":{},"custom":{},"aliases":{}}')
METADATA = ('{"original_size":0,"compressed_size":0,"original_tokens":0,"compressed_tokens":0,"token_savings":0,'
            '"compression_ratio":0.0,"token_ratio":0.0,"slice_count":0,"processing_time_ms":0,'
            '"order_info":null,"base_timestamp":null}')
# Short text no plugin claims, with what a restore could take for its own:
# the compress targets check that every line of it comes back.
UNCLAIMED_TEXTS = [
    "the build went fine today\nnothing else to say\n",
    "note $P01 here and $P1abc there\n\ncost $S|3 here\n\necho $PL\n",
    "first line\r\r\nsecond line\r\nthird\rpart\n",
    "same line again here\nsame line again here\n\nsame line again here\r\n",
]
HAND_MADE_TOKENS = [
    '{"Text":"x\\n$P1/libc.so $M1\\n"}',
    '{"DictRef":"$P1"}',
    '{"Repeat":{"token":{"Text":"ab\\n"},"count":3}}',
    '{"Marker":{"kind":"StackFrame","value":"at main"}}',
    '{"Diff":{"base":"$P1","patch":"0:a->b"}}',
    '{"Text":"$PL start\\nline // [FUZZY_DUP] base=$P1, patch=0:a->b\\n"}',
]


def samples():
    for path in sorted((ROOT / "tests" / "fixtures").rglob("*")):
        if path.is_file() and path.stat().st_size <= MAX_FIXTURE_BYTES:
            yield path.read_text(encoding="utf-8", errors="replace")
    for seed, kind in enumerate(KINDS):
        yield "\n".join(kind(random.Random(seed))) + "\n"


def main():
    out = Path(sys.argv[1])
    texts = list(samples())
    results = ['{"tokens":[' + token + '],"dictionary":' + DICT + ',"metadata":' + METADATA + "}"
               for token in HAND_MADE_TOKENS]
    try:
        import zantibrel
        results += [zantibrel.compress(text) for text in texts]
    except ImportError:
        print("zantibrel is not installed: decompress seeds are the hand-made ones only", file=sys.stderr)
    corpora = [(target, texts + UNCLAIMED_TEXTS) for target in TEXT_TARGETS] + [("decompress_fuzzer", results)]
    for target, corpus in corpora:
        directory = out / target
        directory.mkdir(parents=True, exist_ok=True)
        for index, content in enumerate(corpus):
            (directory / f"seed_{index:03d}").write_text(content, encoding="utf-8")


if __name__ == "__main__":
    main()
