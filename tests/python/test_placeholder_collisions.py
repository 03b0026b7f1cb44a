"""Input words that look like placeholders come back as they were."""
import random
import sys
from pathlib import Path

import pytest

import zantibrel

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "bench"))
from generate_corpus import generate  # noqa: E402

PLACEHOLDER_LIKE = ["$M1", "$M2", "$M10", "$P1", "$P3", "$PK1", "$C1", "$D1", "$D2"]


def round_trip(text):
    return zantibrel.decompress(zantibrel.compress(text))


def words_of_lines(text):
    return [line.split() for line in text.splitlines() if line.strip()]


@pytest.mark.parametrize(
    "text",
    [
        pytest.param("gcc -O2 -I/usr/include/foo -c src/main.c\n"
                     "src/main.c:12:5: warning: unused variable 'x' [-Wunused-variable]\n"
                     "echo cost is $M1 and $P1 here\n", id="words beside real entries"),
        pytest.param("x $M1 y padding words\n" * 60000, id="repeated line holding $M1"),
        pytest.param("x $M1 $M1 y padding words\n" * 60000, id="repeated line holding $M1 twice"),
    ],
)
def test_placeholder_like_words_come_back_as_they_were(text):
    assert words_of_lines(round_trip(text)) == words_of_lines(text)


def samples():
    """Generated tool output on both roads and the text fixtures."""
    for seed, size in [(0, 30_000), (1, 30_000), (2, 1_500_000)]:
        yield f"corpus-{seed}-{size}", generate(size, seed)
    for path in sorted((ROOT / "tests" / "fixtures").rglob("*")):
        if path.is_file():
            try:
                yield path.name, path.read_text(encoding="utf-8")
            except UnicodeDecodeError:
                continue


@pytest.mark.parametrize("name, text", list(samples()), ids=lambda value: value if isinstance(value, str) and
                         len(value) < 60 else None)
def test_every_line_keeps_its_words_when_placeholder_like_words_are_added(name, text):
    # Tool plugins drop and fold lines on purpose; the property is that the
    # added words never spoil a round trip that keeps every word when plain
    # words stand in their place (the same text, so the same plugins).
    if words_of_lines(round_trip(text)) != words_of_lines(text):
        pytest.skip("compacted by a plugin that drops words on purpose")
    rng = random.Random(name)
    seeded_lines, plain_lines = [], []
    for line in text.splitlines():
        seeded_lines.append(line + " " + " ".join(rng.sample(PLACEHOLDER_LIKE, 2)) if rng.random() < 0.3 else line)
        plain_lines.append(line if seeded_lines[-1] == line else line + " added words")
    plain = "\n".join(plain_lines) + "\n"
    if words_of_lines(round_trip(plain)) != words_of_lines(plain):
        pytest.skip("the added words are compacted with their line on purpose")
    seeded = "\n".join(seeded_lines) + "\n"
    assert words_of_lines(round_trip(seeded)) == words_of_lines(seeded)


PATHS_SHARING_A_DIRECTORY = "/home/dev/app/main.py\n/home/dev/app/util.py\n"


@pytest.mark.parametrize("word", ["$P1abc", "$P1_x", "$P1é", "$M1x", "$P01", "$P1١", "$PK1x"])
def test_a_placeholder_followed_by_more_of_a_word_comes_back_as_it_was(word):
    # Restores that look for "$P" and digits read "$P1" inside "$P1abc".
    text = f"note {word} here\n" + PATHS_SHARING_A_DIRECTORY
    assert f"note {word} here" in round_trip(text).splitlines()


def test_a_placeholder_joined_by_cleaning_out_an_escape_sequence_comes_back_as_shown():
    # Every plugin reads the line as a terminal shows it, "$P1" joined (a
    # bracket has the line asked of them), and the dictionary hands out no
    # name the shown line holds.
    text = "note $P\x1b[0m1 here [tidied]\n\n" + PATHS_SHARING_A_DIRECTORY
    assert "note $P1 here [tidied]" in round_trip(text).splitlines()


def filler(lines):
    return "".join(f"plain filler line number {i} with some words\n" for i in range(lines))


def test_a_zero_padded_placeholder_comes_back_as_it_was_on_the_parallel_road():
    text = "/srv/app/a/x.py\n/srv/app/a/y.py\nnote $P01 here\n" + filler(30000)
    assert len(text.encode()) >= 1048576
    assert "note $P01 here" in round_trip(text).splitlines()


@pytest.mark.parametrize("filler_lines", [0, 30000], ids=["sequential road", "parallel road"])
def test_a_placeholder_made_by_preprocessing_comes_back_as_preprocessed(filler_lines):
    # The cloud log plugin's preprocessing keeps a record's message: "note $P1
    # here" stands on a line of its own before the dictionary sees it. A JSON
    # record, whose members are content, comes back whole, its escapes as written.
    record = "2024-05-01T10:00:00Z INFO api-gw note $P1 here"
    json_record = '{"timestamp": "2024-05-01T10:00:00Z", "level": "INFO", "message": "note \\u0024P1 here"}'
    text = ("aws logs tail my-group --follow\n" + record + "\n" + json_record + "\n\n" + PATHS_SHARING_A_DIRECTORY
            + filler(filler_lines))
    lines = round_trip(text).splitlines()
    assert "note $P1 here" in lines
    assert json_record in lines
