"""A result never names what it does not hold: a name written by compress is
never followed by a character that would join it, so every path and blank run
comes back as it went in, on both roads."""
import random

import pytest

import zantibrel

# Inputs of this size or more take the parallel road.
PARALLEL_ROAD_BYTES = 1 << 20


def round_trip(text):
    return zantibrel.decompress(zantibrel.compress(text))


def on_both_roads(lines):
    """The lines alone (the sequential road), and after enough plain lines to
    take the parallel road."""
    text = "".join(line + "\n" for line in lines)
    filler = "".join(f"plain line number {i} of the filler\n" for i in range(PARALLEL_ROAD_BYTES // 30))
    return [("sequential", text), ("parallel", filler + text)]


@pytest.mark.parametrize(
    "lines",
    [
        pytest.param(["src/request-handler-middleware.js"], id="letters after a name"),
        pytest.param(["lib/user-profile-service.ts"], id="letters after a name, shorter"),
        pytest.param(["/usr/share/doc/gnome-keyring-pkcs11"], id="a digit after a name"),
        pytest.param(["   316761      4 -rw-r--r--   1 root     root          1787 Jan  1  1980 "
                      "/usr/share/terminfo/X/X-hpterm-color2"], id="find -ls, a digit after a name"),
        pytest.param(["/usr/src/lib/test/cache-store-impl64_test.cc",
                      "/usr/src/lib/test/cache-store-implr_test.cc"], id="an underscore after a name"),
        pytest.param([f"/usr/share/doc/pkg-{i}-tools-{i:05d}{i % 10}/file{i}" for i in range(40)],
                     id="digits after names among many entries"),
    ],
)
def test_a_name_is_never_followed_by_what_would_join_it(lines):
    for road, text in on_both_roads(lines):
        assert round_trip(text) == text, road


def test_a_blank_run_before_a_digit_in_source_code_comes_back():
    text = ("#include <cstdio>\n"
            "int main() {\n"
            "    const char* lines[] = {\n"
            "        {\"Mar  3 10:00:01 host sshd[1]: ready\"},\n"
            "        {\"Mar  4 10:00:02 host sshd[2]: ready\"},\n"
            "    };\n"
            "    return 0;\n"
            "}\n")
    assert round_trip(text) == text


def generated_listing(lines, seed):
    """File names of hyphens, underscores, dots and digits on the lines of
    several tools: plain paths, ls -l, find -ls, gcc diagnostics, git status."""
    rng = random.Random(seed)
    words = ["request", "handler", "middleware", "user", "profile", "service", "gnome", "keyring", "pkcs11",
             "test", "util", "core", "x86", "v2", "lib", "net", "abc12", "data", "config", "store"]

    def name():
        out = rng.choice(words)
        for _ in range(rng.randint(0, 3)):
            out += rng.choice("-_.") + rng.choice(words)
        if rng.random() < 0.5:
            out += str(rng.randint(0, 120))
        if rng.random() < 0.3:
            out += rng.choice(["_test", "-dev", "r_test", "2"])
        return out

    def path():
        top = rng.choice(["/usr", "src", "/home/dev/project", "lib"])
        dirs = [name() for _ in range(rng.randint(1, 4))]
        return "/".join([top] + dirs + [name() + rng.choice([".js", ".ts", ".cc", ".h", "", ".py", ".so.1"])])

    shapes = [
        lambda p: p,
        lambda p: f"-rw-r--r-- 1 root root {rng.randint(1, 99999)} Jan {rng.randint(1, 28):2d} 2024 {p}",
        lambda p: (f"{rng.randint(1, 999999):>9} {rng.randint(1, 99):>6} -rw-r--r--   1 root     root "
                   f"{rng.randint(1, 99999):>13} Mar  3  2025 {p}"),
        lambda p: f"{p}:{rng.randint(1, 999)}:{rng.randint(1, 80)}: error: expected ';' before '}}' token",
        lambda p: f"\tmodified:   {p}",
    ]
    return "".join(shapes[i % len(shapes)](path()) + "\n" for i in range(lines))


@pytest.mark.parametrize("lines", [3_000, 60_000], ids=["sequential", "parallel"])
def test_a_listing_of_generated_file_names_comes_back_exactly(lines):
    text = generated_listing(lines, seed=lines)
    assert (len(text) >= PARALLEL_ROAD_BYTES) == (lines > 3_000)
    assert round_trip(text) == text
