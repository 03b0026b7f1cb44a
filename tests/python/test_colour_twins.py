"""A coloured run comes back as its plain twin does: once the escape sequences are taken off, its
restore keeps every line, count and status that the plain twin's restore holds, and no other.

The twins are every real sample (tests/fixtures/real) coloured by each colouring of
colour_twins.py, and the real pairs of tests/fixtures/colour_twins, one command run with colour
off and on. bench/colour_twins.py counts the same differences over them.
"""
from functools import cache
from pathlib import Path

import pytest

import zantibrel
from colour_twins import COLOURINGS, compare, shown

FIXTURES = Path(__file__).resolve().parents[1] / "fixtures"
REAL = FIXTURES / "real"
PAIRS = FIXTURES / "colour_twins"
E = "\x1b"

SAMPLES = sorted(str(p.relative_to(REAL)) for p in REAL.rglob("*") if p.is_file() and p.name != "README.md")
PAIR_NAMES = sorted(str(p.relative_to(PAIRS)).removesuffix(".plain.txt") for p in PAIRS.rglob("*.plain.txt"))


def restored(text):
    return zantibrel.decompress(zantibrel.compress(text))


@cache
def sample_text(name):
    return (REAL / name).read_text(encoding="utf-8")


@cache
def restored_sample(name):
    return restored(sample_text(name))


def pair_texts(name):
    return tuple((PAIRS / f"{name}.{kind}.txt").read_text(encoding="utf-8") for kind in ("plain", "colour"))


def assert_comes_back_alike(plain_restore, coloured_restore):
    differences = compare(plain_restore, coloured_restore)
    assert not differences, "\n".join(differences.lines())


@pytest.mark.parametrize("colouring", COLOURINGS)
@pytest.mark.parametrize("sample", SAMPLES)
def test_coloured_sample_comes_back_as_its_plain_twin(sample, colouring):
    coloured = COLOURINGS[colouring](sample_text(sample))
    assert_comes_back_alike(restored_sample(sample), restored(coloured))


@pytest.mark.parametrize("name", PAIR_NAMES)
def test_real_coloured_run_comes_back_as_its_plain_run(name):
    plain, coloured = pair_texts(name)
    assert_comes_back_alike(restored(plain), restored(coloured))


@pytest.mark.parametrize("name", PAIR_NAMES)
def test_real_pair_differs_in_its_escape_sequences_alone(name):
    # What the twin rows above compare rests on it: a remade pair whose runs printed other
    # values (a time, an id, another order) would show the tool's difference as the module's.
    plain, coloured = pair_texts(name)
    assert shown(coloured) == plain


PASS_MARK = f"{E}[32m+{E}[0m{E}[0m"
CARGO_ROWS = "".join(f"test t::c{i} ... {E}[{'31mFAILED' if i % 5 == 0 else '32mok'}{E}(B{E}[m\n" for i in range(1, 31))

# Coloured outputs whose restore, escape sequences taken off, is the restore of the same output
# without them.
COLOURED = {
    "terraform plan, its outputs under a reset line": (
        f"{E}[1mPlan:{E}[0m 1 to add, 0 to change, 0 to destroy.\n{E}[0m\nChanges to Outputs:\n"
        f"  {PASS_MARK} region = \"eu-west-1\"\n  {PASS_MARK} secret = (sensitive value)\n"),
    "cargo test, statuses ended by terminfo's reset": (
        f"\nrunning 30 tests\n{CARGO_ROWS}\n"
        f"test result: {E}[31mFAILED{E}(B{E}[m. 24 passed; 6 failed; 0 ignored\n"),
    "gcc diagnostics, each colour change erasing to the line's end": (
        f"{E}[01m{E}[Ksrc/a.c:3:5:{E}[m{E}[K {E}[01;31m{E}[Kerror: {E}[m{E}[K'x' undeclared\n"
        f"{E}[01m{E}[Ksrc/a.c:4:5:{E}[m{E}[K {E}[01;35m{E}[Kwarning: {E}[m{E}[Kunused variable 'y'\n"
        f"{E}[01m{E}[Ksrc/b.c:9:1:{E}[m{E}[K {E}[01;31m{E}[Kerror: {E}[m{E}[Kexpected ';'\n"),
    "a window title and a character set switch before a test run": (
        f"{E}]0;cargo test\x07{E})0running 3 tests\ntest a ... ok\ntest b ... {E}[31mFAILED{E}(B{E}[m\n"
        f"test c ... ok\n\ntest result: FAILED. 2 passed; 1 failed; 0 ignored; 0 measured; 0 filtered out\n"),
    "progress lines between a saved and a restored cursor": (
        "".join(f"{E}7{E}[2K[{i}/8] Compiling unit{i}.c{E}8\n" for i in range(1, 9))
        + "gcc: error: unit9.c: No such file or directory\nmake: *** [Makefile:4: all] Error 1\n"),
}


@pytest.mark.parametrize("coloured", COLOURED.values(), ids=COLOURED.keys())
def test_coloured_restore_is_the_plain_restore_without_escapes(coloured):
    assert shown(restored(coloured)) == restored(shown(coloured))


# The measure itself: each kind of difference is told apart, and escapes alone make none.
COMPARED = [
    ("a line lost", "error: boom\nok\n", "ok\n", {"lost": ["error: boom"]}),
    ("a line added", "ok\n", "ok\nPLAN: +1 ~0 -0\n", {"extra": ["PLAN: +1 ~0 -0"]}),
    ("other numbers", "[TEST] 24 passed, 6 failed\n", "[TEST] 0 passed, 0 failed in this block\n",
     {"counts": [("[TEST] 24 passed, 6 failed", "[TEST] 0 passed, 0 failed in this block")]}),
    ("another status", "$W|st=ok\n[PASS] a\n", "$W|st=unknown\n[FAIL] a\n",
     {"statuses": [("$W|st=ok", "$W|st=unknown"), ("[PASS] a", "[FAIL] a")]}),
    ("escapes and blank lines alone", "a  \n\nb\n", f"{E}[1ma{E}[0m\n{E}[0m\n{E}]0;t\x07b{E}[K\n", {}),
]


@pytest.mark.parametrize("plain, coloured, expected", [row[1:] for row in COMPARED], ids=[row[0] for row in COMPARED])
def test_compare_tells_each_difference_apart(plain, coloured, expected):
    differences = compare(plain, coloured)
    found = {kind: getattr(differences, kind) for kind in ("lost", "extra", "counts", "statuses")}
    assert found == {kind: expected.get(kind, []) for kind in found}


SEQUENCES = [f"{E}[38;5;196m", f"{E}[?25l", f"{E}[2K", f"{E}(B", f"{E})0", f"{E}#8", f"{E}=", f"{E}>", f"{E}7",
             f"{E}8", f"{E}]0;title\x07", f"{E}]8;;https://example.com{E}\\", f"{E}P1$r{E}\\", f"{E}_bk;t=1\x07"]


@pytest.mark.parametrize("sequence", SEQUENCES, ids=repr)
def test_shown_takes_off_what_a_terminal_consumes(sequence):
    assert shown(f"a{sequence}b\n") == "ab\n"


# Past 1 MiB the text is read in chunks on all cores: a coloured twin is cut where its plain twin
# is, and its lines read as shown there too.
LARGE = ["pytest/verbose.txt", "c_make/build_errors.txt", "postgresql/server.log", "git/log_patches.txt"]


@pytest.mark.parametrize("colouring", ["terraform", "terminfo_status"])
@pytest.mark.parametrize("sample", LARGE)
def test_coloured_text_past_one_mebibyte_comes_back_as_its_plain_twin(sample, colouring):
    text = sample_text(sample)
    plain = text * (1_200_000 // len(text.encode()) + 1)
    assert_comes_back_alike(restored(plain), restored(COLOURINGS[colouring](plain)))
