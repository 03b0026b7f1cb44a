"""Colour twins: what a coloured run's restore loses or changes against its plain twin's.

    .venv/bin/python bench/colour_twins.py [--show N] [--module-path DIR]

The twins are every sample of tests/fixtures/real coloured by each colouring of
tests/python/colour_twins.py, and every real pair of tests/fixtures/colour_twins (one command
run with colour off and on). For each, plain = decompress(compress(plain text)) and
coloured = shown(decompress(compress(coloured text))) are compared line by line, and counted
over all twins:
  lost      lines the plain restore keeps and the coloured one does not
  extra     lines the coloured restore has and the plain one does not
  counts    lines in both that differ in their numbers (a summary counting other things)
  statuses  lines in both that differ in their status words (ok and FAILED, st=ok and st=unknown)
The goal is 0 everywhere. `--module-path DIR` measures the module built in DIR instead of the installed one.
A benchmark reports; nothing here passes or fails.
"""
import argparse
import importlib
import sys
from collections import defaultdict
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "python"))
from colour_twins import COLOURINGS, compare  # noqa: E402

REAL = ROOT / "tests" / "fixtures" / "real"
PAIRS = ROOT / "tests" / "fixtures" / "colour_twins"
CATEGORIES = ("lost", "extra", "counts", "statuses")


def real_samples():
    return sorted(p for p in REAL.rglob("*") if p.is_file() and p.name != "README.md")


def real_pairs():
    return sorted(PAIRS.rglob("*.plain.txt"))


def twins():
    """(group, name, plain text, coloured text) for every twin."""
    for path in real_samples():
        text = path.read_text(encoding="utf-8")
        for colouring, colour in COLOURINGS.items():
            yield colouring, f"{path.relative_to(REAL)} x {colouring}", text, colour(text)
    for plain in real_pairs():
        coloured = plain.with_name(plain.name.replace(".plain.", ".colour."))
        yield ("real pairs", str(plain.relative_to(PAIRS)).replace(".plain.txt", ""),
               plain.read_text(encoding="utf-8"), coloured.read_text(encoding="utf-8"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--show", type=int, default=0, help="print the first N differing twins")
    parser.add_argument("--module-path", help="a directory put first on sys.path to import the module from")
    args = parser.parse_args()
    if args.module_path:
        sys.path.insert(0, args.module_path)
    zantibrel = importlib.import_module("zantibrel")
    print(f"module: {zantibrel.__file__}")

    def restored(text):
        return zantibrel.decompress(zantibrel.compress(text))

    plain_restores = {}
    totals = defaultdict(lambda: defaultdict(int))
    differing = []
    for group, name, plain_text, coloured_text in twins():
        if plain_text not in plain_restores:
            plain_restores[plain_text] = restored(plain_text)
        differences = compare(plain_restores[plain_text], restored(coloured_text))
        found = {category: len(getattr(differences, category)) for category in CATEGORIES}
        for row in (totals[group], totals["all"]):
            row["twins"] += 1
            row["differing"] += bool(differences)
            for category, count in found.items():
                row[category] += count
        if differences:
            differing.append((sum(found.values()), name, differences))

    for group in [*(group for group in totals if group != "all"), "all"]:
        print(f"{group}: " + ", ".join(f"{key} {value}" for key, value in totals[group].items()))
    print("worst twins:")
    for score, name, _ in sorted(differing, key=lambda d: -d[0])[:10]:
        print(f"  {score:4d}  {name}")
    for _, name, differences in differing[: args.show]:
        print(f"--- {name}")
        print("\n".join(differences.lines()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
