"""Writes tests/fixtures/yaml_families: a sample of each family of YAML text the YAML
sweep (bench/yaml_sweep.py) and the YAML reading benchmark (bench/yaml_reading_cost.py)
generate, small enough to keep, for the C++ tests that count the YAML reader's work.

    .venv/bin/python scripts/make_yaml_family_samples.py

The samples past 2,000 lines are the first 2,100 lines of two kinds of stream, of every shape: past the
slicer's limits all the same.
"""
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "python"))
sys.path.insert(0, str(ROOT / "bench"))
from yaml_reading_cost import stream, values_file, workflow  # noqa: E402
from yaml_scalar_styles import documents  # noqa: E402
from yaml_shapes import Draws  # noqa: E402

SEED = 94
LONG_LINES = 2100
OUT = ROOT / "tests" / "fixtures" / "yaml_families"


def first_lines(text, count=LONG_LINES):
    return "".join(text.splitlines(keepends=True)[:count])


def samples():
    yield "scalar_styles", "".join(document if document.startswith("---") else "---\n" + document
                                   for document in documents(SEED, 30))
    draws = Draws(SEED)
    yield "shapes", "".join(text if text.endswith("\n") else text + "\n" for text in draws.shapes(30))
    for kind, text in draws.long_streams(6):
        if kind.endswith("every shape") and not kind.startswith("small_documents"):
            yield "long_" + kind.replace(" ", "_"), first_lines(text)
    yield "values_files", stream(values_file, 8_000)
    yield "workflows", stream(workflow, 8_000)


def main():
    OUT.mkdir(exist_ok=True)
    for name, text in samples():
        (OUT / f"{name}.yaml").write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
